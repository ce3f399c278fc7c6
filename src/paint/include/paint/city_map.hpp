#pragma once

#include <QImage>
#include <QSize>
#include <cstddef>
#include <vector>

#include "paint/city_description.hpp"

namespace velmora::paint {

// The size of the map picture of `city`: as given, or fitted to its
// junctions.
QSize MapSizeOf(const CityDescription& city);

// Paints the whole map picture of `city`: the ground and its areas, every
// road at its own angle with its pavements, curbs, markings and stop lines
// (where the loader puts a traffic light), a plate at every junction fitted
// to its arms, and the buildings: the given footprints as blocks of their
// height, or, without any, buildings, parks and trees that the painter lays
// out in the blocks the roads leave, and farmland around. The same city with
// the same seed gives the same picture, bit for bit. Throws
// std::invalid_argument when the city is no valid road graph (see
// RoadGraphOf), a building or area has fewer than three corners, or the
// picture would be too large for a picture file.
QImage PaintCityMap(const CityDescription& city);

// The given buildings (their indices, in order) that the map leaves out
// because a street crosses them where the map draws it, so that a caller can
// say so. Throws as PaintCityMap does for a city that is no road graph.
std::vector<std::size_t> BuildingsOnStreets(const CityDescription& city);

} // namespace velmora::paint
