#pragma once

#include <QImage>
#include <cstdint>

#include "worldgen/city_plan.hpp"

namespace velmora::worldgen {

// Paints the whole map picture of `plan`: countryside, city blocks, roads.
// `seed` varies the buildings, parks and countryside, never the roads.
QImage PaintMap(const CityPlan& plan, uint64_t seed);

} // namespace velmora::worldgen
