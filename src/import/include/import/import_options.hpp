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

// The pixels a car drives in a step.
inline constexpr int kCarStep = 3;

// The shortest road of an imported world, in pixels. A car enters a road
// kNewEdgeDistance (37) past the junction it leaves, and takes hold of the
// junction ahead from kApproachZone (60) before its centre. With 100 pixels
// it drives at least one step on the road before it must hold the next
// junction, and the stop line (kStopLine, 25 before the centre) lies 38
// pixels beyond where it entered, so it always stops there by driving on,
// never by being put back. A car added at a junction (60 along its road)
// also starts before the stop line.
inline constexpr int kMinRoadPixels = kNewEdgeDistance + kApproachZone + kCarStep;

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
