#pragma once

#include <string>

#include "import/import_result.hpp"

namespace velmora::osm {

// The files of an imported world folder besides the pictures.
inline constexpr const char* kRoadsFile = "Roads.txt";
inline constexpr const char* kSignalsFile = "Signals.osm.json";
inline constexpr const char* kReportFile = "ImportReport.json";
inline constexpr const char* kAttributionFile = "ATTRIBUTION.txt";

// The road graph in the loader's format: the count, then "label x y n0 n1 n2
// n3" per junction with "#" for an empty slot.
std::string RoadGraphText(const ImportResult& result);

// The junctions where OpenStreetMap marks traffic signals, as JSON: each by
// its number and label, with the marked nodes.
std::string SignalsJson(const ImportResult& result);

// Whose data the world is made of and under which licence.
std::string AttributionText();

} // namespace velmora::osm
