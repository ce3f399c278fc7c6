#pragma once

#include <optional>
#include <vector>

#include "edit/road_edit.hpp"
#include "sim/grid_city.hpp"

namespace velmora::edit {

// The lattice of the grid city's junction points (GridCity's two steps
// through one point), which the editor snaps to in a generated city and in a
// new one, so that every road drawn between neighbours runs as the
// generator's roads run.
struct Lattice {
    MapPoint origin; // one lattice point
    // The grid points of a new city (columns × rows from `origin`, which is
    // column 0 of row 0), to show while editing; 0 for a lattice found in a
    // loaded city, which is unbounded.
    int columns = 0;
    int rows = 0;

    // The lattice point nearest to `point` (within the grid when bounded).
    MapPoint Snap(MapPoint point) const;
    // Whether `point` lies on the lattice.
    bool Holds(MapPoint point) const;
    // The grid's points, row by row; empty when unbounded.
    std::vector<MapPoint> Points() const;
};

// The lattice of `grid`, bounded by its columns and rows.
Lattice LatticeOf(const GridCity& grid);

// The lattice that every junction of `world` lies on, when there is one: a
// generated city, or one built on a lattice. Fewer than two junctions
// show no lattice: a new city's editor keeps the one NewCityLattice gave.
std::optional<Lattice> FindLattice(const std::vector<Junction>& junctions);

} // namespace velmora::edit
