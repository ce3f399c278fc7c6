#pragma once

#include <optional>

#include <osmium/osm/tag.hpp>
#include <osmium/tags/tags_filter.hpp>

#include "osm_reader.hpp"

namespace velmora::osm {

// The areas the painter draws: buildings, and water, parks, woods and fields
// as ground. Nothing otherwise, so the assembler builds no other polygons.
osmium::TagsFilter AreaFilter();

std::optional<AreaKind> AreaKindOf(const osmium::TagList& tags);

// A building's height in metres from height=* ("12", "12.5 m"), else 3 m per
// building:levels; 0 when neither says.
double BuildingHeight(const osmium::TagList& tags);
int BuildingLevels(const osmium::TagList& tags);

} // namespace velmora::osm
