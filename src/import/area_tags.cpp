/*
 * Decides from OpenStreetMap tags which areas are wanted, what kind each is and how tall a
 * building is. AreaFilter and AreaKindOf read the same ground table, so a row added there is both
 * let through and classified. Buildings are handled apart from the table and come before it.
 */
#include "area_tags.hpp"

#include <array>
#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>

namespace velmora::osm {

namespace {

struct GroundTag {
    const char* key;
    const char* value;
    AreaKind kind;
};

// The first matching row wins, so order settles areas with several tags: landuse=grass with
// natural=wood is Park, as the grass row comes earlier.
constexpr std::array<GroundTag, 20> kGroundTags = {{
    {"natural", "water", AreaKind::Water},        {"waterway", "riverbank", AreaKind::Water},
    {"landuse", "reservoir", AreaKind::Water},    {"landuse", "basin", AreaKind::Water},
    {"leisure", "park", AreaKind::Park},          {"leisure", "garden", AreaKind::Park},
    {"landuse", "grass", AreaKind::Park},         {"landuse", "recreation_ground", AreaKind::Park},
    {"landuse", "village_green", AreaKind::Park}, {"landuse", "cemetery", AreaKind::Park},
    {"natural", "wood", AreaKind::Wood},          {"landuse", "forest", AreaKind::Wood},
    {"landuse", "farmland", AreaKind::Field},     {"landuse", "meadow", AreaKind::Field},
    {"landuse", "orchard", AreaKind::Field},      {"landuse", "vineyard", AreaKind::Field},
    {"landuse", "allotments", AreaKind::Field},   {"natural", "grassland", AreaKind::Field},
    {"natural", "heath", AreaKind::Field},        {"natural", "scrub", AreaKind::Field},
}};

constexpr double kMetresPerLevel = 3;

// The number at the start of `text` ("12.5 m" gives 12.5); 0 without one.
double LeadingNumber(const char* text) {
    // A key that is not among the tags yields a null pointer.
    if (text == nullptr) {
        return 0;
    }
    double value = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    // Only values between 0 and 1000, both excluded, count. "12,5" gives 12, while "about 12",
    // "-3" and "1000" give 0.
    return error == std::errc() && value > 0 && value < 1000 ? value : 0;
}

bool IsBuilding(const osmium::TagList& tags) {
    const char* building = tags["building"];
    return building != nullptr && std::strcmp(building, "no") != 0;
}

} // namespace

osmium::TagsFilter AreaFilter() {
    osmium::TagsFilter filter{false};
    // The first rule that matches a tag decides, so building=no must be excluded before the rule
    // that accepts any building value.
    filter.add_rule(false, osmium::TagMatcher{"building", "no"});
    filter.add_rule(true, osmium::TagMatcher{"building"});
    for (const GroundTag& tag : kGroundTags) {
        filter.add_rule(true, osmium::TagMatcher{tag.key, tag.value});
    }
    return filter;
}

std::optional<AreaKind> AreaKindOf(const osmium::TagList& tags) {
    // A building that also carries a ground tag stays a building.
    if (IsBuilding(tags)) {
        return AreaKind::Building;
    }
    for (const GroundTag& tag : kGroundTags) {
        if (tags.has_tag(tag.key, tag.value)) {
            return tag.kind;
        }
    }
    return std::nullopt;
}

int BuildingLevels(const osmium::TagList& tags) {
    // The fraction is cut off: "2.5" gives 2, and so a height of 6 m when no height is tagged.
    return static_cast<int>(LeadingNumber(tags["building:levels"]));
}

double BuildingHeight(const osmium::TagList& tags) {
    // An unreadable or out-of-range height falls through to the levels.
    if (const double height = LeadingNumber(tags["height"]); height > 0) {
        return height;
    }
    return BuildingLevels(tags) * kMetresPerLevel;
}

} // namespace velmora::osm
