#pragma once

#include <optional>
#include <vector>

#include "edit/road_edit.hpp"
#include "sim/junction.hpp"
#include "sim/world.hpp"

namespace velmora::edit {

// A two-way road, by the numbers of its ends (a < b).
struct Road {
    int a = 0;
    int b = 0;
    friend bool operator==(const Road&, const Road&) = default;
};

// Every road once, in the order of its lower end and slot.
std::vector<Road> Roads(const std::vector<Junction>& junctions);

// Whether `a` and `b` have the same junctions (places and arms), whatever
// their lights and counters.
bool SameRoads(const std::vector<Junction>& a, const std::vector<Junction>& b);

// The junctions with exactly one road: a car that reaches one waits there
// for ever, so the editor marks them.
std::vector<int> DeadEnds(const std::vector<Junction>& junctions);

// The road whose centre line passes nearest to `point`, within `radius`
// pixels; none when no road is that near.
std::optional<Road> RoadNear(const std::vector<Junction>& junctions, MapPoint point, double radius);

// The cars that stand on the road between `a` and `b`, in either direction:
// those an edit that takes the road away would remove.
int CarsOnRoad(const CWorld& world, int a, int b);

} // namespace velmora::edit
