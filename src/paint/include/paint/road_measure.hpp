#pragma once

namespace velmora::paint {

// Road measures in world units (see CGround) from a road's centre line, the
// same for the lattice's roads and for roads at any angle.
namespace RoadMeasure {
constexpr double kAsphalt = 13;    // the two lanes
constexpr double kCurb = 14.2;     // the curb stone beside them
constexpr double kPavement = 19;   // the outer edge of the pavement
constexpr double kStopLine = 16.6; // far edge of a stop line from the junction centre
constexpr double kStopLineWidth = 2;
constexpr double kFillet = 10; // rounding of the asphalt's inside corners
constexpr double kLineHalfWidth = 0.7;
constexpr double kSolidEnd = 40; // the centre line is solid this close to a junction
constexpr double kDash = 10;
constexpr double kGap = 8;
} // namespace RoadMeasure

} // namespace velmora::paint
