/*
 * Works out directions, inset outlines and the rounded corners between two arms of a junction.
 * Both outline functions offset edges along their left or right normals, so they depend on the
 * order of corners and arms.
 */
#include "street_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "shapes.hpp"
#include "street_plan.hpp"

namespace velmora::paint {

namespace {

constexpr int kArcSteps = 10;

} // namespace

QPointF UnitVector(QPointF v) {
    const double length = std::hypot(v.x(), v.y());
    // A zero vector gives (1, 0), which avoids dividing by zero.
    return length > 0 ? v / length : QPointF(1, 0);
}

double AngleOf(QPointF v) {
    return std::atan2(v.y(), v.x());
}

QPointF LeftOf(QPointF t) {
    return {-t.y(), t.x()};
}

// Moves each edge to its left by `by`, which is inwards for a counter-clockwise outline; a
// negative `by` moves it outwards.
QPolygonF Inset(const QPolygonF& outline, double by) {
    QPolygonF inset;
    const qsizetype n = outline.size();
    auto inward = [&](qsizetype i) {
        return LeftOf(UnitVector(outline[(i + 1) % n] - outline[i]));
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF in1 = inward((i + n - 1) % n);
        const QPointF in2 = inward(i);
        // Dividing by `bend` puts the corner where the two moved edges meet: at a right angle it
        // is 1, so an inset of 2 shifts the corner by 2 along both normals. Near a hairpin it
        // approaches 0 and the corner would shoot far off, so there it stays in place.
        const double bend = 1 + QPointF::dotProduct(in1, in2);
        inset << (bend > 0.2 ? outline[i] + by * (in1 + in2) / bend : outline[i]);
    }
    return inset;
}

// Expects unit directions, with `b` less than half a turn counter-clockwise from `a`; parallel,
// opposite or wrongly ordered arms give no fillet.
std::optional<QPolygonF> CornerFillet(QPointF centre, const StreetArm& a, const StreetArm& b,
                                      double halfWidth, double radius) {
    const double cross = a.direction.x() * b.direction.y() - a.direction.y() * b.direction.x();
    const double dot = QPointF::dotProduct(a.direction, b.direction);
    const double theta = std::atan2(cross, dot);
    if (theta <= 1e-6 || theta >= std::numbers::pi - 1e-6) {
        return std::nullopt;
    }
    const double half = theta / 2;
    // The rounding touches each band's edge this far along its arm.
    const double maxReach = std::min(kMaxFilletReach, 0.45 * std::min(a.length, b.length));
    // At a right angle, half-width 10 and radius 6 reach 16 along each arm. If only 12 is allowed,
    // the radius shrinks to 2, and below 1 the fillet is left out.
    double reach = (halfWidth + radius) / std::tan(half);
    if (reach > maxReach) {
        radius = maxReach * std::tan(half) - halfWidth;
        reach = maxReach;
    }
    if (radius < 1) {
        return std::nullopt;
    }
    const QPointF bisector = UnitVector(a.direction + b.direction);
    const QPointF towardB = LeftOf(a.direction);
    const QPointF towardA = RightOf(b.direction);
    const QPointF hub = centre + (halfWidth + radius) / std::sin(half) * bisector;
    const double inner = halfWidth - 1;
    QPolygonF polygon;
    // The inner points lie one unit inside both bands, so that the fillet overlaps them.
    polygon << centre + inner / std::sin(half) * bisector
            << centre + reach * a.direction + inner * towardB
            << centre + reach * a.direction + halfWidth * towardB;
    // Clockwise around the hub, from the touching point on arm a's band to
    // the one on arm b's, the side that faces the junction centre.
    const double start = AngleOf(-towardB);
    // Narrower corners need a longer arc: arms 60 degrees apart sweep 120. The loop skips both
    // ends, since the points on the band edges already supply them.
    const double sweep = std::numbers::pi - theta;
    for (int i = 1; i < kArcSteps; ++i) {
        const double phi = start - sweep * i / kArcSteps;
        polygon << hub + radius * QPointF(std::cos(phi), std::sin(phi));
    }
    polygon << centre + reach * b.direction + halfWidth * towardA
            << centre + reach * b.direction + inner * towardA;
    return polygon;
}

} // namespace velmora::paint
