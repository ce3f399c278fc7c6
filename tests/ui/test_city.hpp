#pragma once

#include "sim/world.hpp"

namespace velmora {

// A 3 x 3 grid city on a plain grey map, with the nine initial cars, built in
// memory: the view's tests need no world files.
void BuildTestCity(CWorld& world);

// Gives the world no cars at all.
void RemoveAllCars(CWorld& world);

} // namespace velmora
