#pragma once

#include <QPointF>
#include <QPolygonF>
#include <optional>

namespace velmora::paint {

struct StreetArm;

// How far along its arms the rounding of a plate's inside corner may reach
// from the junction centre: between arms at a sharp angle a full rounding
// would run far down both roads.
constexpr double kMaxFilletReach = 45;

QPointF UnitVector(QPointF v);
// The angle of `v` on the ground, counter-clockwise from the East.
double AngleOf(QPointF v);
// `t` turned a quarter counter-clockwise on the ground.
QPointF LeftOf(QPointF t);

// A counter-clockwise outline moved inwards by `by`, each corner along its
// bisector (a corner too sharp for that stays where it is).
QPolygonF Inset(const QPolygonF& outline, double by);

// The concave rounding of radius `radius` in the inside corner between road
// bands of half-width `halfWidth` along arms `a` and `b` of the junction at
// `centre`, `b` less than half a turn counter-clockwise from `a`. It overlaps
// both bands by a unit, so that no seam shows. Nothing when the corner is
// so sharp that no rounding fits within kMaxFilletReach and half the
// shorter road.
std::optional<QPolygonF> CornerFillet(QPointF centre, const StreetArm& a, const StreetArm& b,
                                      double halfWidth, double radius);

} // namespace velmora::paint
