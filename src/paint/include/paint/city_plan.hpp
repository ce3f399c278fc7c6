#pragma once

#include <QPointF>
#include <vector>

#include "paint/city_description.hpp"
#include "sim/grid_city.hpp"
#include "sim/junction.hpp"

namespace velmora::paint {

// A city on the junction grid whose every junction has a picture for its kind
// and a way on for every car. The grid's South row and East column would be T
// junctions of the two kinds that have no picture, so there the roads pair up
// into bends: along the South row from the East end and along the East column
// from the South end. A junction left without a partner (an odd row or column
// count) is dropped.
struct CityPlan {
    GridCity grid;
    std::vector<Junction> junctions; // in road-graph file order
    std::vector<int> column;         // grid column of each junction
    std::vector<int> row;            // grid row of each junction (0 is the North edge)
    std::vector<int> junctionAt;     // grid index -> junction index, or -1

    int JunctionAt(int c, int r) const;
    // World position (see CGround) of the grid point; world (0, 0) is the
    // South-West corner of the grid.
    QPointF World(int c, int r) const;
    QPointF World(int junction) const { return World(column[junction], row[junction]); }
    // Screen point of world (0, 0) on the map picture.
    QPointF Origin() const;
};

// Plans a city of `columns` × `rows` grid points. Junctions on one colour of a
// chequerboard come first, so that the first nine (where the initial cars
// start) are spread over the whole city. Throws std::invalid_argument when the
// size leaves some junction a dead end or without a picture.
CityPlan PlanCity(int columns, int rows);

// The plan as a description for the painter of any road graph: its junctions
// labelled by grid point ("c3r1"), its roads.
CityDescription DescribeCity(const CityPlan& plan);

} // namespace velmora::paint
