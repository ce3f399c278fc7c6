#include "road_classes.hpp"

#include <array>
#include <utility>

#include "import/import_options.hpp"

namespace velmora::osm {

namespace {

// From the most important down; a link ranks just below its road.
constexpr std::array<std::string_view, 16> kRanked = {
    "motorway",      "motorway_link",  "trunk",    "trunk_link",    "primary",      "primary_link",
    "secondary",     "secondary_link", "tertiary", "tertiary_link", "unclassified", "residential",
    "living_street", "service",        "road",     "track"};

// The default keeps the ranked classes down to living streets.
constexpr std::size_t kDefaultCount = 13;

} // namespace

int ClassRank(std::string_view highway) {
    for (std::size_t i = 0; i < kRanked.size(); ++i) {
        if (kRanked[i] == highway) {
            return static_cast<int>(kRanked.size() - i);
        }
    }
    return 0;
}

std::vector<std::string> DefaultRoadClasses() {
    return {kRanked.begin(), kRanked.begin() + kDefaultCount};
}

std::vector<std::string> KnownRoadClasses() {
    return {kRanked.begin(), kRanked.end()};
}

} // namespace velmora::osm
