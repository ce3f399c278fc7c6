#include "sim/spawner.hpp"

#include "sim/world.hpp"

namespace velmora {

void CSpawner::BeforeStep(CWorld& world, int step) {
    if (Done() || step % kInterval != 0) {
        return;
    }
    const int junctions = static_cast<int>(world.m_junctions.size());
    int added = 0;
    for (int j = 0; j < junctions && m_remaining > 0; ++j) {
        if (world.AddCar(j)) {
            --m_remaining;
            ++added;
        }
    }
    // A graph where no junction takes a car can never be populated.
    if (added == 0) {
        m_remaining = 0;
    }
}

void SpawnCars(CWorld& world, int total) {
    CSpawner spawner(total);
    for (int step = 0; !spawner.Done(); ++step) {
        spawner.BeforeStep(world, step);
        if (!spawner.Done()) {
            world.Step();
        }
    }
}

} // namespace velmora
