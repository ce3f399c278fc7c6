#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <memory>
#include <utility>
#include <vector>

#include "sim/junction.hpp"

namespace velmora::paint {

// The roads that a world's map picture lacks, painted at render time a tile
// at a time: every road with an end beyond the picture (a graph-only city's
// map is a small plain tile, so that is all of them), with the plates of its
// junctions fitted to all their arms. The map painter paints roads the same
// way, so where a layer road meets the map the two agree.
class CRoadLayer {
  public:
    // The side of a tile, in map pixels: tiles start at multiples of it.
    static constexpr int kTileSide = 512;

    // `junctions` must outlive the layer and keep its roads while the layer
    // is used; build a new layer after the road graph changes.
    CRoadLayer(const std::vector<Junction>& junctions, const QSize& mapSize);
    // Every road and plate that may reach into `within`, wherever it lies:
    // to paint an area of the map picture that no longer shows the graph.
    CRoadLayer(const std::vector<Junction>& junctions, const QRegion& within);
    ~CRoadLayer();
    CRoadLayer(CRoadLayer&&) noexcept;
    CRoadLayer& operator=(CRoadLayer&&) noexcept;

    // Whether the map picture holds every road, so there is nothing to paint.
    bool Empty() const;
    // The map pixels that the layer's roads and plates may cover.
    QRect Extent() const;
    // Paints the roads and plates that reach into `area` (map pixels) with
    // `painter`'s origin at the area's top-left corner; the ground is left
    // as it is.
    void PaintRoads(QPainter& painter, const QRect& area) const;

    // How far from a junction's centre its plate, and the end of a road
    // from it, may reach on the map, in map pixels.
    static double Reach();
    // How far from a road's centre line its pavement may reach on the map.
    static double BandReach();
    // The rounding of a plate's inside corners on the map: its radius, at
    // most (the pavement's is the widest), and how far along the arms from
    // the junction's centre it may reach.
    static double CornerRadius();
    static double CornerReach();

    // The colour of the plain ground that the roads lie on.
    static QColor GroundColour();

  private:
    struct Index;
    struct Selection;
    const std::vector<Junction>* m_junctions;
    std::unique_ptr<Index> m_index;
};

} // namespace velmora::paint
