#pragma once

#include <string>
#include <vector>

#include "paint/city_description.hpp"
#include "sim/junction.hpp"

namespace velmora::paint {

// The junction table that the loader builds from the road graph of `city`:
// each road in the neighbour slot of its heading at both ends, the kinds (and
// so the traffic lights) derived from the empty slots. Throws
// std::invalid_argument naming the road or junction when the description
// cannot be such a graph: no junctions, a road to a junction that does not
// exist, to itself or to one at the same point, a road along a screen axis, a
// heading slot taken twice at one junction, a coordinate beyond the loader's
// limit, or a label with a space or line break.
std::vector<Junction> RoadGraphOf(const CityDescription& city);

// The road-graph file ("Roads.txt") of `junctions`, labelled from `city`.
std::string RoadGraphText(const CityDescription& city, const std::vector<Junction>& junctions);

// The description of a loaded road graph: its junctions (labelled by number)
// and each road once.
CityDescription DescribeRoadGraph(const std::vector<Junction>& junctions);

// Whether a junction with these neighbour slots has a traffic light, exactly
// as the loader decides it.
bool HasTrafficLight(const Junction& junction);

} // namespace velmora::paint
