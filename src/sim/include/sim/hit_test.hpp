#pragma once

#include <vector>

#include "sim/fleet.hpp"
#include "sim/junction.hpp"

namespace velmora {

// Mouse hits in map pixels: an item is hit when it lies strictly less than
// 25 pixels from the point. Items are tried in index order and the first hit
// wins; -1 when nothing is hit.
constexpr double kHitRadius = 25.0;

bool IsHit(int itemX, int itemY, int x, int y);
// Cars by their drawn position; a car not drawn yet is never hit.
int FindCarAt(const CFleet& cars, int x, int y);
int FindJunctionAt(const std::vector<Junction>& junctions, int x, int y);

} // namespace velmora
