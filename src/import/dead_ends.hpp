#pragma once

#include "change_log.hpp"
#include "junction_graph.hpp"

namespace velmora::osm {

// Removes every junction with a single road, again and again until none is
// left: a car that reaches a dead end would wait there for ever. Streets that
// the box or the file cuts end in such spurs too, and go back to their last
// crossing the same way.
void PruneDeadEnds(JunctionGraph& graph, double metresPerPixel, ChangeLog& log);

// Keeps the connected part with the most road length and drops the others.
// Returns how many parts were dropped.
int64_t KeepLargestPart(JunctionGraph& graph, double metresPerPixel, ChangeLog& log);

} // namespace velmora::osm
