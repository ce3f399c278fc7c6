#pragma once

#include <string>
#include <vector>

#include "change_log.hpp"
#include "junction_graph.hpp"

namespace velmora::osm {

// Makes every junction one that the cars can drive, changing as little as it
// can and logging every change:
// - A road shorter than kMinRoadPixels joins its two junctions into one.
// - Two roads within 20 degrees of each other at a junction would run on top
//   of each other (the halves of a dual carriageway that part at different
//   crossings, a slip road): the less important one is dropped.
// - Each road takes its own heading, the 90-degree sector around one compass
//   direction. The roads keep their order around the junction; a road outside
//   its sector, or along a screen axis (where its two directions would not be
//   opposite headings), turns into it: by moving a junction a pixel or two if
//   that is enough, else through a new bend one short road out. No road turns
//   by more than 60 degrees.
// - A fifth road (or roads that cannot share the sectors so) moves to a new
//   junction one short road out along its nearest neighbour, the more
//   important of the two keeping the straight way. That junction moves no
//   roads itself.
// - What still does not fit: a bend that folds back is straightened, else the
//   least important road of those in conflict is dropped (lower class, then
//   the longer road, then the higher way id).
// Dropped roads can leave dead ends; prune them afterwards.
void ResolveJunctions(JunctionGraph& graph, const std::vector<std::string>& classes,
                      double metresPerPixel, ChangeLog& log);

// The first junction that breaks a rule above, described; empty when none.
std::string FindBrokenJunction(const JunctionGraph& graph);

} // namespace velmora::osm
