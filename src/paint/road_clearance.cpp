/*
 * Measures distances between points, segments and polygons, and tells how near a place or shape
 * comes to the road centre lines. The constructor cuts each street's course into straight segments
 * and files their boxes in a grid. A query widens its own box by the distance that matters, gets
 * nearby segments from the grid by index, and measures those exactly.
 */
#include "road_clearance.hpp"

#include <algorithm>
#include <cmath>

namespace velmora::paint {

namespace {

constexpr double kCell = 96;

double Cross(QPointF o, QPointF a, QPointF b) {
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

// Strictly opposite signs on both sides mean a true crossing. Segments that merely touch give a
// zero product and count as not crossing; SegmentsDistance still gets 0 for them from an end
// point.
bool Cross(QPointF a0, QPointF a1, QPointF b0, QPointF b1) {
    const double d1 = Cross(b0, b1, a0);
    const double d2 = Cross(b0, b1, a1);
    const double d3 = Cross(a0, a1, b0);
    const double d4 = Cross(a0, a1, b1);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

std::vector<QRectF> BoxesOf(const std::vector<QLineF>& lines) {
    std::vector<QRectF> boxes;
    boxes.reserve(lines.size());
    for (const QLineF& line : lines) {
        boxes.push_back(QRectF(line.p1(), line.p2()).normalized());
    }
    return boxes;
}

std::vector<QLineF> LinesOf(const StreetPlan& plan) {
    std::vector<QLineF> lines;
    lines.reserve(plan.streets.size());
    for (const Street& street : plan.streets) {
        const std::vector<QPointF> course = CourseOf(street);
        for (std::size_t i = 1; i < course.size(); ++i) {
            lines.emplace_back(course[i - 1], course[i]);
        }
    }
    return lines;
}

} // namespace

double SegmentDistance(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    // Clamping keeps the nearest point on the segment: from (13, 4) to the segment (0, 0)-(10, 0),
    // t is 1.3, cut to 1, and the distance is 5. A segment of no length counts as the point `a`.
    const double t =
        length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

double SegmentsDistance(QPointF a0, QPointF a1, QPointF b0, QPointF b1) {
    if (Cross(a0, a1, b0, b1)) {
        return 0;
    }
    return std::min({SegmentDistance(a0, b0, b1), SegmentDistance(a1, b0, b1),
                     SegmentDistance(b0, a0, a1), SegmentDistance(b1, a0, a1)});
}

double PolygonDistance(QPointF p, const QPolygonF& polygon) {
    if (polygon.containsPoint(p, Qt::OddEvenFill)) {
        return 0;
    }
    double nearest = INFINITY;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        nearest =
            std::min(nearest, SegmentDistance(p, polygon[i], polygon[(i + 1) % polygon.size()]));
    }
    return nearest;
}

double PolygonsDistance(const QPolygonF& a, const QPolygonF& b) {
    // One corner of each is enough: outlines that cross come out as 0 below, and without a
    // crossing one polygon lies wholly inside or wholly outside the other. An empty polygon counts
    // as overlapping.
    if (a.isEmpty() || b.isEmpty() || b.containsPoint(a.first(), Qt::OddEvenFill) ||
        a.containsPoint(b.first(), Qt::OddEvenFill)) {
        return 0;
    }
    double nearest = INFINITY;
    for (qsizetype i = 0; i < a.size(); ++i) {
        for (qsizetype k = 0; k < b.size(); ++k) {
            nearest = std::min(nearest, SegmentsDistance(a[i], a[(i + 1) % a.size()], b[k],
                                                         b[(k + 1) % b.size()]));
        }
    }
    return nearest;
}

// The grid is built from m_lines, which must stay declared before it.
CRoadClearance::CRoadClearance(const StreetPlan& plan)
    : m_lines(LinesOf(plan)), m_grid(BoxesOf(m_lines), kCell) {}

double CRoadClearance::Distance(QPointF p, double enough) const {
    double nearest = enough;
    m_grid.VisitNear(QRectF(p - QPointF(enough, enough), p + QPointF(enough, enough)), [&](int i) {
        nearest = std::min(nearest, SegmentDistance(p, m_lines[i].p1(), m_lines[i].p2()));
    });
    return nearest;
}

bool CRoadClearance::Clear(const QPolygonF& shape, double distance) const {
    const QRectF near = shape.boundingRect().adjusted(-distance, -distance, distance, distance);
    bool clear = true;
    m_grid.VisitNear(near, [&](int i) {
        // Without this, a later segment that is far enough would set `clear` back to true.
        if (!clear) {
            return;
        }
        const QLineF& line = m_lines[i];
        clear = !shape.containsPoint(line.p1(), Qt::OddEvenFill) &&
                PolygonsDistance(shape, QPolygonF({line.p1(), line.p2()})) >= distance;
    });
    return clear;
}

} // namespace velmora::paint
