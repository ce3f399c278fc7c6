#pragma once

#include <QPainter>

#include "paint/ground.hpp"
#include "street_plan.hpp"

namespace velmora::paint {

// Paints pavements, curbs, asphalt and markings of `plan`, layer by layer:
// each road a band, each junction a round plate with its inside corners
// rounded, the centre lines dashed between solid approaches, and a stop line
// across every lane that comes into a junction with a traffic light. A road
// or plate looks the same whatever else is painted with it, so the map and
// the renderer's tiles, which paint different sets, agree.
void PaintStreets(QPainter& painter, const CGround& ground, const StreetPlan& plan);

// The radius that rounds a plate's inside corners at the pavement's outer
// edge, in world units.
double PavementCornerRadius();

} // namespace velmora::paint
