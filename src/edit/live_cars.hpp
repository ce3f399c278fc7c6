#pragma once

#include <vector>

#include "sim/command.hpp"
#include "sim/world.hpp"

namespace velmora::edit {

// What an edit of the road graph does to the cars on it. `after` is the
// junction table the edit leaves and `number` the number each junction has
// in it (-1 for one that leaves).

// Removes, last first, every car whose road is not in `after`.
void RemoveCarsOffGraph(CCommandContext& context, const std::vector<Junction>& after,
                        const std::vector<int>& number);

// Every car holding a junction that moves, leaves or changes its arms lets go
// of it and drives on: it takes hold again, of the graph as it now is, when
// it next comes near a junction.
void ReleaseChangedJunctions(CWorld& world, const std::vector<Junction>& after,
                             const std::vector<int>& number);

// Puts `after` in the place of the world's junction table and the cars on it:
// junctions renumbered, and on a road whose length changed, a car keeps its
// distance to the junction ahead (one crossing, from the junction behind),
// within the road and before its stop line.
void FollowGraph(CWorld& world, std::vector<Junction> after, const std::vector<int>& number);

} // namespace velmora::edit
