/*
 * Reads the streets of the wanted road classes from an OSM file, turns their runs into lines of
 * degrees and takes the box around those lines, without building a street network.
 */
#include "import/street_preview.hpp"

#include <algorithm>

#include "osm_reader.hpp"

namespace velmora::osm {

namespace {

// A stored 134000000 is 13.4 degrees.
constexpr double kDegreesPerUnit = 1e-7;

GeoPoint Degrees(const LonLat& location) {
    return {location.x * kDegreesPerUnit, location.y * kDegreesPerUnit};
}

} // namespace

StreetPreview PreviewStreets(const std::filesystem::path& file,
                             const std::vector<std::string>& roadClasses,
                             const ProgressCallback& progress) {
    ImportOptions options;
    options.roadClasses = roadClasses;
    const OsmData data = ReadOsm(file, file.string(), options, progress, 1);
    StreetPreview preview;
    for (const StreetRun& run : data.runs) {
        std::vector<GeoPoint>& line = preview.streets.emplace_back();
        for (uint32_t i = run.first; i < run.first + run.count; ++i) {
            line.push_back(Degrees(data.runLocations[i]));
        }
    }
    // The first point sets all four edges. Starting from zeros would stretch the box to longitude
    // and latitude 0: streets from 13.3 to 13.5 would get a west edge of 0. Without points the
    // extent keeps its defaults.
    bool first = true;
    for (const std::vector<GeoPoint>& line : preview.streets) {
        for (const GeoPoint& point : line) {
            GeoBox& box = preview.extent;
            box.west = first ? point.lon : std::min(box.west, point.lon);
            box.east = first ? point.lon : std::max(box.east, point.lon);
            box.south = first ? point.lat : std::min(box.south, point.lat);
            box.north = first ? point.lat : std::max(box.north, point.lat);
            first = false;
        }
    }
    if (progress && !progress({1, "done"})) {
        throw ImportCancelled();
    }
    return preview;
}

} // namespace velmora::osm
