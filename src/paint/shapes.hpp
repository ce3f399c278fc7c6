#pragma once

#include <QPointF>
#include <QPolygonF>
#include <array>

namespace velmora::paint {

// Polygons in world coordinates (v grows upwards, to the North). Arcs are
// flattened here, so that a shape is the same set of points wherever it is
// drawn.

// Corner order of a box: North-East, South-East, South-West, North-West.
using CornerRadii = std::array<double, 4>;

// The box [uMin, uMax] × [vMin, vMax] with its corners rounded.
QPolygonF RoundedBox(double uMin, double vMin, double uMax, double vMax, const CornerRadii& radii);

// A band of half-width `halfWidth` along the segment from `a` to `b`,
// cut off square at both ends.
QPolygonF Band(QPointF a, QPointF b, double halfWidth);

// A band running from `along0` to `along1` in direction `direction` from
// `origin`, lying between `side0` and `side1` to the side (right of the
// direction is positive).
QPolygonF SideBand(QPointF origin, QPointF direction, double along0, double along1, double side0,
                   double side1);

// The concave fillet that rounds the inside corner between two roads of
// half-width `halfWidth` meeting at the origin, in the quadrant of signs
// (su, sv); it overlaps both roads by a unit so that no seam shows.
QPolygonF Fillet(double su, double sv, double halfWidth, double radius);

// A polygon approximating an ellipse with its axes along u and v.
QPolygonF Ellipse(QPointF centre, double radiusU, double radiusV, int points = 32);

// The polygon's area, positive when its corners run counter-clockwise in
// (u, v), negative when clockwise.
double SignedArea(const QPolygonF& polygon);

// `t` turned a quarter to the right.
QPointF RightOf(QPointF t);

// The convex hull of `points`, counter-clockwise on the screen.
QPolygonF ConvexHull(QPolygonF points);

} // namespace velmora::paint
