#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/road_rules.hpp"

namespace velmora::osm {

// A box of longitudes and latitudes in degrees, as --bbox W,S,E,N gives it.
struct GeoBox {
    double west = 0;
    double south = 0;
    double east = 0;
    double north = 0;

    bool Contains(double lon, double lat) const {
        return lon >= west && lon <= east && lat >= south && lat <= north;
    }
};

// Five pixels to the metre: a car drives 3 pixels a step, 20 steps a second,
// so 12 m/s (43 km/h, a town's speed), and the 40 pixels at which a car waits
// for the one ahead are 8 m, one car length and the gap behind it.
inline constexpr double kDefaultPixelsPerMetre = 5.0;

// Nodes of one crossing closer than this along a street become one junction:
// the two carriageways of a boulevard, a small roundabout, a short link.
inline constexpr double kDefaultMergeMetres = 25.0;

// The street classes (OpenStreetMap's highway=*) kept when none are named:
// motorway down to residential, unclassified and living streets, with their
// links. Service roads, tracks, footways, cycleways and paths are left out.
std::vector<std::string> DefaultRoadClasses();

struct ImportOptions {
    std::optional<GeoBox> box; // streets outside are cut off; the data's extent without one
    std::vector<std::string> roadClasses = DefaultRoadClasses();
    double pixelsPerMetre = kDefaultPixelsPerMetre;
    double mergeMetres = kDefaultMergeMetres;
    uint64_t sceneSeed = 1; // varies the scenery that the map painter adds
};

// What is wrong with `options` (one line), or an empty text when nothing is.
std::string CheckOptions(const ImportOptions& options);

} // namespace velmora::osm
