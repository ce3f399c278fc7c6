#pragma once

#include <string_view>

namespace velmora::osm {

// How much a street counts when two of them compete for one heading at a
// junction: a motorway more than a primary road, a road more than its link,
// a primary road more than a residential street. Unknown classes count least.
int ClassRank(std::string_view highway);

} // namespace velmora::osm
