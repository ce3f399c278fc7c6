#pragma once

#include "sim/simulation.hpp"

namespace velmora {

// A 3 x 3 grid city on a plain grey map, with the nine initial cars, built in
// memory: the view's tests need no world files.
void BuildTestCity(CWorld& world);

// Starts `simulation` on that city.
void LoadTestCity(CSimulation& simulation);

// Gives the world no cars at all.
void RemoveAllCars(CWorld& world);

// The world of `simulation`, writable, for a test that sets cars up by hand
// between steps, which no front end may do; the observers hear nothing of it.
// It counts as a change of the world, so the view takes its frame again: a
// test that changes the world after a repaint asks for it again.
CWorld& WorldForTest(CSimulation& simulation);

} // namespace velmora
