#pragma once

#include "change_log.hpp"
#include "import/import_result.hpp"
#include "junction_graph.hpp"
#include "osm_reader.hpp"
#include "projection.hpp"

namespace velmora::osm {

// The map pixels left around the outermost junctions and streets.
inline constexpr int kMapMargin = 120;

// The world of a finished junction graph: junctions ordered from the top of
// the map down (left to right within a row), placed with the map's margin,
// each road in the slot of its heading; the streets' shapes, the signals and
// the map features on the same map. Fills the result's report figures that
// follow from the world. Streets beyond the loader's coordinate range raise
// std::invalid_argument.
ImportResult BuildWorld(const JunctionGraph& graph, const Projection& projection,
                        const OsmData& data, ChangeLog& log);

} // namespace velmora::osm
