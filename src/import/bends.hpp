#pragma once

#include "change_log.hpp"
#include "crossings.hpp"
#include "junction_graph.hpp"
#include "projection.hpp"

namespace velmora::osm {

// A street may stray this far from the straight road between two junctions
// before it keeps a bend: half the width of a two-lane street, so that the
// cars, which drive straight from junction to junction, stay on the street.
inline constexpr double kBendToleranceMetres = 4;

// The junction graph of the crossings: each segment becomes a chain of roads
// through the bends where its street turns, no two of them closer than
// `minRoadMetres`. A loop that cannot make a ring of three roads is dropped.
JunctionGraph BuildJunctionGraph(const CrossingNetwork& network, const Projection& projection,
                                 double minRoadMetres, ChangeLog& log);

} // namespace velmora::osm
