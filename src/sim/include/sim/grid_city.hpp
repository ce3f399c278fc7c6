#pragma once

#include <vector>

#include "sim/junction.hpp"

namespace velmora {

// A rectangular grid of junctions laid out along the two road directions of
// the map's oblique projection: East-West roads run along (10, 3) and
// North-South roads along (3, -5) on the screen. Junction (column, row) has
// index row * columns + column; row 0 is the northern edge of the city.
struct GridCity {
    static constexpr int kEastStepX = 200;
    static constexpr int kEastStepY = 60;
    static constexpr int kNorthStepX = 90;
    static constexpr int kNorthStepY = -150;

    int columns = 0;
    int rows = 0;
    int margin = 120; // map pixels around the outermost junction centres

    int Index(int column, int row) const { return row * columns + column; }
    int X(int column, int row) const;
    int Y(int column, int row) const;
    int MapWidth() const;
    int MapHeight() const;

    // Every junction linked to its grid neighbours in both directions, kinds
    // derived from the empty slots.
    std::vector<Junction> Build() const;
};

} // namespace velmora
