#pragma once

#include <string>
#include <vector>

#include "sim/junction.hpp"

namespace velmora {

// Junction centres further than this from the origin are refused, so that
// every difference of coordinates, and every square of one, stays far inside
// the integer ranges that the car logic and the renderer compute in.
inline constexpr int kCoordinateLimit = 1000000;

// Checks what the car logic relies on and the file format cannot express:
// coordinates within kCoordinateLimit, and for every neighbour in slot k an
// existing junction at another point, lying in heading k and listing this
// junction back in the opposite slot. A car would otherwise be sent off the
// graph. Dead ends and isolated junctions are accepted. The first fault raises
// a FileError naming `fileName` and the junction's line (junction i is on line
// i + 2).
void CheckRoadGraph(const std::vector<Junction>& junctions, const std::string& fileName);

} // namespace velmora
