#pragma once

#include <filesystem>

#include "import/import_result.hpp"

namespace velmora::importer {

// Writes an imported world into `directory` (created if missing): World.txt,
// the map picture Map.bmp, the road graph Roads.txt, the 12 junction and 28
// car sprites, the signals (Signals.osm.json), the report (ImportReport.json)
// and the data's attribution (ATTRIBUTION.txt). The files replace those of
// `directory` only once all are written; a failure leaves it as it was. The
// map is a plain tile of ground, as for a graph-only generated city: the
// window scrolls as far as the junctions reach.
void WriteImportedWorld(const osm::ImportResult& result, const std::filesystem::path& directory);

} // namespace velmora::importer
