#pragma once

#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <vector>

#include "box_grid.hpp"
#include "street_plan.hpp"

namespace velmora::paint {

// Distances on the ground between points, segments and polygons.
double SegmentDistance(QPointF p, QPointF a, QPointF b);
double SegmentsDistance(QPointF a0, QPointF a1, QPointF b0, QPointF b1);
// 0 when the polygons overlap, else the distance between their outlines.
double PolygonsDistance(const QPolygonF& a, const QPolygonF& b);
// 0 inside the polygon, else the distance to its outline.
double PolygonDistance(QPointF p, const QPolygonF& polygon);

// How far things on the ground stand from the road centre lines, for
// scenery that must keep off the roads.
class CRoadClearance {
  public:
    explicit CRoadClearance(const StreetPlan& plan);

    // The distance from `p` to the nearest centre line, or `enough` when
    // none comes nearer than that.
    double Distance(QPointF p, double enough) const;
    // Whether all of `shape` (a polygon's area) keeps at least `distance`
    // from every centre line.
    bool Clear(const QPolygonF& shape, double distance) const;

  private:
    std::vector<QLineF> m_lines;
    CBoxGrid m_grid;
};

} // namespace velmora::paint
