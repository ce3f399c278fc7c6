/*
 * Checks the import options and returns the first fault as a phrase, or an empty string when none
 * is found. The box is optional and is checked last.
 */
#include "import/import_options.hpp"

#include <cmath>

namespace velmora::osm {

namespace {

// Beyond these, a city would not fit the loader's coordinates or a car would
// be wider than a street.
constexpr double kMinScale = 0.5;
constexpr double kMaxScale = 50;
constexpr double kMaxMergeMetres = 200;

std::string CheckBox(const GeoBox& box) {
    const bool inRange = std::abs(box.west) <= 180 && std::abs(box.east) <= 180 &&
                         std::abs(box.south) <= 90 && std::abs(box.north) <= 90;
    if (!inRange) {
        return "the box must lie within longitudes -180 to 180 and latitudes -90 to 90";
    }
    // Equal edges fail too, and so does a box across the 180th meridian, such as west 179 and east
    // -179.
    if (!(box.west < box.east) || !(box.south < box.north)) {
        return "the box needs west < east and south < north";
    }
    return {};
}

} // namespace

std::string CheckOptions(const ImportOptions& options) {
    // Negating the range also refuses NaN, for which both comparisons are false. ImportOsm divides
    // by this scale, so zero must not get through.
    if (!(options.pixelsPerMetre >= kMinScale && options.pixelsPerMetre <= kMaxScale)) {
        return "the scale must be from 0.5 to 50 pixels per metre";
    }
    if (!(options.mergeMetres >= 0 && options.mergeMetres <= kMaxMergeMetres)) {
        return "the merge distance must be from 0 to 200 metres";
    }
    if (options.roadClasses.empty()) {
        return "no road classes to keep";
    }
    for (const std::string& name : options.roadClasses) {
        if (name.empty() || name.find_first_of(", \t") != std::string::npos) {
            return "a road class is one word, such as residential, not \"" + name + "\"";
        }
    }
    if (options.box) {
        return CheckBox(*options.box);
    }
    return {};
}

} // namespace velmora::osm
