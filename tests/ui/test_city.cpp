/*
 * Builds a small fixed city in memory, hands it to a simulation as its world loader, and lets
 * tests edit that world directly.
 */
#include "test_city.hpp"

#include "sim/grid_city.hpp"

namespace velmora {

void BuildTestCity(CWorld& world) {
    const GridCity city{3, 3};
    world.m_junctions = city.Build();
    world.m_background.width = city.MapWidth();
    world.m_background.height = city.MapHeight();
    world.m_background.pixels.assign(static_cast<std::size_t>(city.MapWidth()) * city.MapHeight(),
                                     0xFF808080u);
    world.CreateInitialFleet();
}

void LoadTestCity(CSimulation& simulation) {
    simulation.Load(BuildTestCity);
}

CWorld& WorldForTest(CSimulation& simulation) {
    simulation.MarkChanged();
    return const_cast<CWorld&>(simulation.World());
}

void RemoveAllCars(CWorld& world) {
    while (!world.m_cars.empty()) {
        // Cars behind a removed one move down, so index 0 stays valid until none are left.
        world.RemoveCar(0);
    }
}

} // namespace velmora
