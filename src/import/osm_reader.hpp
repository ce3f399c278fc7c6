#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "import/import_options.hpp"
#include "import/importer.hpp"

namespace velmora::osm {

// A position as OpenStreetMap stores it: longitude and latitude in units of
// 1e-7 degrees.
struct LonLat {
    int32_t x = 0;
    int32_t y = 0;
};

// A stretch of a street way whose nodes all lie inside the box and in the
// file; a way that leaves the box (or refers to nodes the file lacks) falls
// into several runs.
struct StreetRun {
    int64_t way = 0;
    uint32_t first = 0; // into OsmData::runNodes and runLocations
    uint32_t count = 0;
    uint16_t highway = 0;    // into OsmData::classes
    bool cutAtStart = false; // the way goes on before the first node
    bool cutAtEnd = false;   // and after the last
};

enum class AreaKind { Building, Water, Park, Wood, Field };

struct RawArea {
    int64_t osmId = 0;   // of the closed way or the multipolygon relation
    bool fromWay = true; // a closed way, else a relation
    AreaKind kind = AreaKind::Park;
    double heightMetres = 0;
    int levels = 0;
    std::vector<std::vector<LonLat>> rings;
    std::vector<bool> outer; // per ring
};

// What the import takes from the file, still in longitudes and latitudes.
struct OsmData {
    std::vector<std::string> classes; // the kept street classes, by index
    std::vector<StreetRun> runs;
    std::vector<int64_t> runNodes;
    std::vector<LonLat> runLocations;
    std::vector<int64_t> signalNodes; // highway=traffic_signals, sorted
    std::vector<RawArea> areas;

    int64_t nodesRead = 0;
    int64_t waysRead = 0;
    int64_t streetWays = 0;
    int64_t waysKept = 0;
    std::map<std::string, int64_t> ignoredClasses; // highway value -> ways
    int64_t streetAreas = 0;                       // highway=* with area=yes
    int64_t waysOutsideBox = 0;
    std::vector<int64_t> waysCutByBox;
    std::vector<int64_t> waysMissingNodes;
    std::vector<int64_t> onewayWays;
};

// Reads `file` with libosmium in two streamed passes: the multipolygon
// relations, then nodes and ways through a location index that suits files of
// any size. Reports progress from 0 to `share`. Unreadable data raises a
// FileError naming the file as `fileName`.
OsmData ReadOsm(const std::filesystem::path& file, const std::string& fileName,
                const ImportOptions& options, const ProgressCallback& progress, double share);

} // namespace velmora::osm
