#pragma once

#include <QRegion>
#include <vector>

#include "sim/junction.hpp"

namespace velmora {

// The map pixels whose picture of the roads differs between two road graphs,
// however their junctions are numbered: the pavement's band along every road
// that one has and the other has not, and at the junctions where they end
// the plate (each arm near the centre, the rounded corners between arms).
// The blocks beside are left out, so that their picture can stay.
QRegion ChangedRoadArea(const std::vector<Junction>& before, const std::vector<Junction>& after);

} // namespace velmora
