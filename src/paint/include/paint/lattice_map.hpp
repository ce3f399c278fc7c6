#pragma once

#include <QImage>
#include <cstdint>

#include "paint/city_plan.hpp"

namespace velmora::paint {

// Paints the whole map picture of `plan`: countryside, city blocks, roads.
// `seed` varies the buildings, parks and countryside, never the roads.
QImage PaintLatticeMap(const CityPlan& plan, uint64_t seed);

} // namespace velmora::paint
