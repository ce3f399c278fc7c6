#pragma once

namespace velmora {

class CSimulation;

// Puts `total` more cars on the road of a freshly loaded simulation, as
// CSimulation::SpawnNow does, with a progress dialog while they are placed (it
// can start the program with the cars placed so far). A request that the
// roads cannot hold is first named in a warning.
void SpawnCarsShowingProgress(CSimulation& simulation, int total);

} // namespace velmora
