/*
 * Builds flat polygons from a few measures, and offers the hull and area calculations that go with
 * them. Rounded corners share one arc routine, and sideways offsets come from RightOf, so every
 * outline follows the same convention of v growing upwards.
 */
#include "shapes.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::paint {

namespace {

// Chords per quarter circle, each spanning 9 degrees; they stray from the true arc by about 0.3 %
// of the radius.
constexpr int kArcSteps = 10;

// A quarter circle around `centre` from direction `from` to direction `to`
// (perpendicular unit vectors), both ends included.
void AddArc(QPolygonF& polygon, QPointF centre, double radius, QPointF from, QPointF to) {
    for (int i = 0; i <= kArcSteps; ++i) {
        const double phi = i * (std::numbers::pi / 2) / kArcSteps;
        polygon << centre + radius * (std::cos(phi) * from + std::sin(phi) * to);
    }
}

} // namespace

QPolygonF RoundedBox(double uMin, double vMin, double uMax, double vMax, const CornerRadii& radii) {
    // Clockwise from the North-East corner; each corner turns from the side
    // before it to the side after it.
    const QPointF corners[4] = {{uMax, vMax}, {uMax, vMin}, {uMin, vMin}, {uMin, vMax}};
    const QPointF before[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    QPolygonF polygon;
    for (int k = 0; k < 4; ++k) {
        const QPointF after = RightOf(before[k]);
        const double r = radii[k];
        if (r <= 0) {
            polygon << corners[k];
            continue;
        }
        // The centre lies `r` inwards from both sides. For a North-East corner at (10, 10) with
        // radius 2 it is (8, 8), and the arc runs from (8, 10) to (10, 8). Radii are not limited
        // here, so two on one side must fit its length together.
        AddArc(polygon, corners[k] - r * before[k] - r * after, r, before[k], after);
    }
    return polygon;
}

QPolygonF Band(QPointF a, QPointF b, double halfWidth) {
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    // `a` and `b` must differ, since the direction is divided by their distance.
    const QPointF side = RightOf(d / length) * halfWidth;
    return QPolygonF({a - side, b - side, b + side, a + side});
}

QPolygonF SideBand(QPointF origin, QPointF direction, double along0, double along1, double side0,
                   double side1) {
    // `direction` must be a unit vector for the along and side values to be lengths.
    const QPointF right = RightOf(direction);
    return QPolygonF(
        {origin + along0 * direction + side0 * right, origin + along1 * direction + side0 * right,
         origin + along1 * direction + side1 * right, origin + along0 * direction + side1 * right});
}

QPolygonF Fillet(double su, double sv, double halfWidth, double radius) {
    const double inner = halfWidth - 1;
    const double outer = halfWidth + radius;
    QPolygonF polygon;
    // With half-width 10, radius 6 and both signs positive, the outline goes (9, 9), (16, 9),
    // along the arc about (16, 16) from (16, 10) to (10, 16), then (9, 16). A single negative sign
    // reverses the way round.
    polygon << QPointF(su * inner, sv * inner) << QPointF(su * outer, sv * inner);
    AddArc(polygon, QPointF(su * outer, sv * outer), radius, QPointF(0, -sv), QPointF(-su, 0));
    polygon << QPointF(su * inner, sv * outer);
    return polygon;
}

QPolygonF Ellipse(QPointF centre, double radiusU, double radiusV, int points) {
    QPolygonF polygon;
    for (int i = 0; i < points; ++i) {
        const double phi = 2 * std::numbers::pi * i / points;
        polygon << centre + QPointF(radiusU * std::cos(phi), radiusV * std::sin(phi));
    }
    return polygon;
}

QPointF RightOf(QPointF t) {
    return {t.y(), -t.x()};
}

// Sorts the points, then walks them forwards for one side of the hull and backwards for the other.
// It needs at least one point, because each pass ends by removing one.
QPolygonF ConvexHull(QPolygonF points) {
    std::sort(points.begin(), points.end(), [](QPointF a, QPointF b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    auto cross = [](QPointF o, QPointF a, QPointF b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    QPolygonF hull;
    for (int pass = 0; pass < 2; ++pass) {
        const qsizetype start = hull.size();
        for (const QPointF& p : points) {
            // Drops the last corner unless the path turns with a positive cross product, which
            // also removes repeated points and points along a straight edge. `start` keeps the
            // second pass from eating into the first side.
            while (hull.size() >= start + 2 && cross(hull[hull.size() - 2], hull.back(), p) <= 0) {
                hull.pop_back();
            }
            hull << p;
        }
        // The last point of this pass is the first of the next, or of the finished hull.
        hull.pop_back();
        std::reverse(points.begin(), points.end());
    }
    return hull;
}

// Half the sum of the edges' cross products: (0, 0), (4, 0), (0, 3) gives 12 / 2 = 6. Fewer than
// three corners give 0.
double SignedArea(const QPolygonF& polygon) {
    double twice = 0;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF& a = polygon[i];
        const QPointF& b = polygon[(i + 1) % polygon.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return twice / 2;
}

} // namespace velmora::paint
