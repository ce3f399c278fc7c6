#pragma once

#include <exception>
#include <filesystem>
#include <functional>

#include "import/import_options.hpp"
#include "import/import_result.hpp"

namespace velmora::osm {

// How far an import has come: `fraction` from 0 to 1 and what it does now.
struct ImportProgress {
    double fraction = 0;
    const char* stage = "";
};

// Hears of the progress now and then; returning false cancels the import.
using ProgressCallback = std::function<bool(const ImportProgress&)>;

// Raised when the progress callback asked to stop.
class ImportCancelled : public std::exception {
  public:
    const char* what() const noexcept override { return "import cancelled"; }
};

// Reads OpenStreetMap data (XML .osm, .osm.bz2, .osm.gz or PBF .osm.pbf),
// streamed through libosmium, and turns its streets into a road graph that
// the simulation can drive: every street a two-way road, crossings merged,
// bends kept, dead ends pruned, at most one road per heading at a junction,
// no road too short to stop on, the largest connected part only; the report
// lists every change. A file that cannot be read, is not OpenStreetMap data
// or holds no street network raises a FileError naming `file`; options that
// make no sense raise std::invalid_argument.
ImportResult ImportOsm(const std::filesystem::path& file, const ImportOptions& options,
                       const ProgressCallback& progress = {});

} // namespace velmora::osm
