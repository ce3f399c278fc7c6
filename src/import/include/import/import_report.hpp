#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "import/import_options.hpp"

namespace velmora::osm {

// One change the import made to the streets as OpenStreetMap has them, with
// the ways and nodes it concerns, so that nothing is left out unsaid.
struct ReportEntry {
    // class-ignored, area-ignored, outside-box, cut-by-box, missing-nodes,
    // one-way, link-merged, side-by-side, loop-dropped, dead-end,
    // island-dropped, short-road, arm-turned, arm-moved, arm-dropped,
    // bend-dropped, signal-dropped; and for the map, building-on-street and
    // map-graph-only
    std::string kind;
    std::string text; // one line for a person
    std::vector<int64_t> ways;
    std::vector<int64_t> nodes;
};

struct ImportReport {
    std::string source; // the file's name, without its folder
    double pixelsPerMetre = 0;
    double mergeMetres = 0;
    int minRoadPixels = kMinRoadPixels;
    std::optional<GeoBox> box;
    std::vector<std::string> roadClasses;
    uint64_t sceneSeed = 1;

    int64_t nodesRead = 0;
    int64_t waysRead = 0;
    int64_t streetWays = 0;  // ways with a highway tag
    int64_t waysKept = 0;    // street ways of the kept classes, inside the box
    int64_t waysInWorld = 0; // of those, the ways that still carry a road
    int64_t nodesMerged = 0; // street nodes that share their junction with others
    int64_t junctions = 0;   // in the world, bends included
    int64_t bends = 0;       // junctions of two roads, without a light
    int64_t roads = 0;       // two-way roads
    int64_t signalJunctions = 0;
    int64_t islandsDropped = 0;
    double streetMetres = 0; // length of all roads
    int64_t carsPer100Metres = 0;
    int64_t buildings = 0;
    int64_t groundAreas = 0;
    int mapWidth = 0;
    int mapHeight = 0;

    std::vector<ReportEntry> entries;
};

// The report as a person reads it: the figures, then one line per change.
std::string ReportText(const ImportReport& report);

// The report as a JSON object (two-space indented, ending in a newline), with
// the same figures and entries.
std::string ReportJson(const ImportReport& report);

} // namespace velmora::osm
