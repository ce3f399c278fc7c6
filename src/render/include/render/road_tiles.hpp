#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "paint/road_layer.hpp"
#include "sim/junction.hpp"

namespace velmora {

// The roads that the map picture lacks (those of a graph-only city), drawn
// from tiles of CRoadLayer::kTileSide map pixels that are painted when the
// view first reaches them and kept in a bounded cache: only the tiles where
// the view is are ever painted. A tile is opaque: plain ground, the map
// picture where it overlaps, the roads on top.
class CRoadTiles {
  public:
    // The fewest tiles kept; a view that needs more keeps twice what it needs.
    static constexpr std::size_t kMinCapacity = 64;

    // `junctions` and `background` must outlive the tiles; make new tiles
    // after either changes.
    CRoadTiles(const std::vector<Junction>& junctions, const QImage& background);

    // Whether there is nothing to draw: the map picture holds every road.
    bool Empty() const { return m_layer.Empty(); }
    // Draws the tiles that touch `area` (map pixels) with `painter`, which
    // maps map pixels onto its device at any scale.
    void Draw(QPainter& painter, const QRect& area);
    // The picture of tile (column, row), from the cache or painted now.
    const QImage& Tile(QPoint tile);
    // Forgets every painted tile.
    void Clear() { m_cache.clear(); }
    // Takes up the road graph as it stands now. When it changed, the tiles
    // that reach into `edited` (the map pixels whose junctions and roads an
    // edit changed, grown here by a road's width) are painted anew when next
    // drawn and the others are kept; with `edited` empty (a change from
    // elsewhere, such as the timeline) every tile is. Returns the map
    // pixels to repaint: none when the graph is as it was.
    QRegion GraphChanged(const QRect& edited);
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
    const QImage* m_background;
    std::unordered_map<uint64_t, Entry> m_cache;
    std::size_t m_capacity = kMinCapacity;
    uint64_t m_clock = 0;
};

} // namespace velmora
