#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "import/import_options.hpp"
#include "import/importer.hpp"

namespace velmora::osm {

struct GeoPoint {
    double lon = 0;
    double lat = 0;
};

// The streets of a file as they lie, before any import: to show a person
// what a box would keep.
struct StreetPreview {
    std::vector<std::vector<GeoPoint>> streets; // one line per way (or part of one)
    GeoBox extent;                              // around every street; empty without one
};

// Reads the streets of the classes `roadClasses` from `file`, streamed as the
// import reads them, with progress from 0 to 1 (returning false cancels with
// ImportCancelled). A file that cannot be read raises a FileError naming it; a
// file without such streets gives an empty preview.
StreetPreview PreviewStreets(const std::filesystem::path& file,
                             const std::vector<std::string>& roadClasses,
                             const ProgressCallback& progress = {});

} // namespace velmora::osm
