#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "paint/road_layer.hpp"
#include "sim/junction.hpp"

namespace velmora {

// The roads that the map picture lacks (those of a graph-only city), drawn
// from tiles of CRoadLayer::kTileSide map pixels that are painted when the
// view first reaches them and kept in a bounded cache: only the tiles where
// the view is are ever painted. A tile is opaque: plain ground, the map
// picture where it overlaps, the roads on top. Where an edit changed the
// roads on the map picture, the picture no longer shows the graph: there
// the tiles show plain ground and the roads as they now are.
class CRoadTiles {
  public:
    // The fewest tiles kept; a view that needs more keeps twice what it needs.
    static constexpr std::size_t kMinCapacity = 64;

    // `junctions` and `background` must outlive the tiles; make new tiles
    // after either changes.
    CRoadTiles(const std::vector<Junction>& junctions, const QImage& background);

    // Whether there is nothing to draw: the map picture holds every road.
    bool Empty() const { return m_layer.Empty() && m_repainted.isEmpty(); }
    // Draws the tiles that touch `area` (map pixels) with `painter`, which
    // maps map pixels onto its device at any scale.
    void Draw(QPainter& painter, const QRect& area);
    // The picture of tile (column, row), from the cache or painted now.
    const QImage& Tile(QPoint tile);
    // Forgets every painted tile.
    void Clear() { m_cache.clear(); }
    // Takes up the road graph as it stands now. When it changed, the tiles
    // that reach into the map pixels whose roads and junctions changed (an
    // edit's, or many, as when the timeline goes back past edits) are
    // painted anew when next drawn, and the others are kept. Returns those
    // map pixels: none when the graph is as it was.
    QRegion GraphChanged();
    // The map pixels where the map picture no longer shows the graph, so
    // that the tiles paint over it.
    const QRegion& Repainted() const { return m_repainted; }
    std::size_t CachedTiles() const { return m_cache.size(); }

  private:
    struct Entry {
        QImage image;
        uint64_t lastUse;
    };
    QImage Paint(QPoint tile) const;
    void Evict();

    const std::vector<Junction>* m_junctions;
    // The road graph as last painted, to see whether it changed.
    std::vector<Junction> m_painted;

    paint::CRoadLayer m_layer;
    QRegion m_repainted;
    // Every road and plate that reaches into m_repainted.
    std::optional<paint::CRoadLayer> m_patch;
    const QImage* m_background;
    std::unordered_map<uint64_t, Entry> m_cache;
    std::size_t m_capacity = kMinCapacity;
    uint64_t m_clock = 0;
};

} // namespace velmora
