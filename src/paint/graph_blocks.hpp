#pragma once

#include <QPolygonF>
#include <vector>

#include "sim/junction.hpp"

namespace velmora::paint {

// The land that a ring of roads closes in, its outline along the roads'
// centre lines, counter-clockwise on the ground (world coordinates). A road
// that ends inside a block runs out and back along its outline.
struct GraphBlock {
    QPolygonF outline;
    double area = 0;
};

// The blocks of a road graph drawn on the ground: the bounded faces of its
// drawing, found by walking round each face with it on the left. The faces
// around the outside of the city (and of any part not joined to it) are not
// blocks.
std::vector<GraphBlock> FindBlocks(const std::vector<Junction>& junctions);

} // namespace velmora::paint
