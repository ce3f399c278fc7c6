/*
 * Lays out a rectangular grid of linked junctions, sizing the map from the extreme junctions plus
 * a margin.
 */
#include "sim/grid_city.hpp"

#include <cstddef>

namespace velmora {

int GridCity::X(int column, int row) const {
    return margin + kNorthStepX * (rows - 1 - row) + kEastStepX * column;
}

int GridCity::Y(int column, int row) const {
    // One row north adds kNorthStepY, so MapHeight's corner is the lowest only while that step is
    // negative.
    return margin - kNorthStepY * row + kEastStepY * column;
}

int GridCity::MapWidth() const {
    return X(columns - 1, 0) + margin;
}

int GridCity::MapHeight() const {
    return Y(columns - 1, rows - 1) + margin;
}

std::vector<Junction> GridCity::Build() const {
    std::vector<Junction> junctions(static_cast<std::size_t>(columns) * rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            Junction& j = junctions[Index(column, row)];
            j.x = X(column, row);
            j.y = Y(column, row);
            // Slots follow the Heading codes 0..3, -1 meaning no road: the corner (0, 0) never has
            // North or West.
            j.next = {row > 0 ? Index(column, row - 1) : -1,
                      column + 1 < columns ? Index(column + 1, row) : -1,
                      row + 1 < rows ? Index(column, row + 1) : -1,
                      column > 0 ? Index(column - 1, row) : -1};
            j.kind = DeriveJunctionKind(j.next);
        }
    }
    return junctions;
}

} // namespace velmora
