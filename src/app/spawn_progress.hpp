#pragma once

namespace velmora {

class CWorld;

// Puts `total` more cars on the road of a freshly loaded world, as SpawnCars
// does, with a progress dialog while they are placed (it can start the
// program with the cars placed so far). A request that the roads cannot hold
// is first named in a warning.
void SpawnCarsShowingProgress(CWorld& world, int total);

} // namespace velmora
