#pragma once

#include <QPainter>

#include "worldgen/ground.hpp"
#include "worldgen/road_network.hpp"

namespace velmora::worldgen {

// Road measures in world units from a road's centre line.
namespace RoadMeasure {
constexpr double kAsphalt = 13;    // the two lanes
constexpr double kCurb = 14.2;     // the curb stone beside them
constexpr double kPavement = 19;   // the outer edge of the pavement
constexpr double kStopLine = 16.6; // far edge of a stop line from the junction centre
} // namespace RoadMeasure

// Paints pavements, curbs, asphalt and markings of `network`: layer by layer,
// each the same set of shapes wherever a junction lies, so that a junction's
// picture matches the map pixel for pixel.
void PaintRoads(QPainter& painter, const CGround& ground, const RoadNetwork& network);

} // namespace velmora::worldgen
