#pragma once

#include <string>

#include "import/import_result.hpp"

namespace velmora::osm {

// The files of an imported world folder besides the pictures.
inline constexpr const char* kSignalsFile = "Signals.osm.json";
inline constexpr const char* kReportFile = "ImportReport.json";
inline constexpr const char* kAttributionFile = "ATTRIBUTION.txt";

// The junctions where OpenStreetMap marks traffic signals, as JSON: each by
// its number and label, with the marked nodes.
std::string SignalsJson(const ImportResult& result);

// Whose data the world is made of and under which licence.
std::string AttributionText();

} // namespace velmora::osm
