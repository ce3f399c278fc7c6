#pragma once

#include <QPainter>

#include "paint/ground.hpp"
#include "paint/lattice_roads.hpp"
#include "paint/road_measure.hpp"

namespace velmora::paint {

// Paints pavements, curbs, asphalt and markings of `network`: layer by layer,
// each the same set of shapes wherever a junction lies, so that a junction's
// picture matches the map pixel for pixel.
void PaintRoads(QPainter& painter, const CGround& ground, const RoadNetwork& network);

} // namespace velmora::paint
