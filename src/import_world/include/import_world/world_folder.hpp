#pragma once

#include <filesystem>

#include "import/import_result.hpp"
#include "import/importer.hpp"

namespace velmora::osm {

// Writes an imported world into `directory` (created if missing): World.txt,
// the map picture Map.bmp, the road graph Roads.txt, the 12 junction and 28
// car sprites, the signals (Signals.osm.json), the report (ImportReport.json)
// and the data's attribution (ATTRIBUTION.txt). The files replace those of
// `directory` only once all are written; a failure leaves it as it was. The
// map shows the streets along their ways, the buildings and the ground that
// OpenStreetMap gives; a map of more than paint::kMaxPaintedPixels is a plain
// tile of ground instead, as for a graph-only generated city, its streets
// drawn where the view is. What the map leaves out of OpenStreetMap's
// buildings and ground is added to the result's report first, which the
// folder then holds.
void WriteImportedWorld(ImportResult& result, const std::filesystem::path& directory);

// Imports `file` (ImportOsm) and writes its world into `directory`, and
// returns the report. The progress runs from 0 to 1 over both; returning
// false from it before the world is written cancels (ImportCancelled) and
// leaves `directory` as it was. Raises what ImportOsm and the write raise.
ImportReport ImportWorld(const std::filesystem::path& file, const ImportOptions& options,
                         const std::filesystem::path& directory,
                         const ProgressCallback& progress = {});

} // namespace velmora::osm
