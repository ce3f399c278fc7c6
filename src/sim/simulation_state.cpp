/*
 * Copies a simulation's state into a value and writes it back. CaptureState gathers the world's
 * junctions, packed cars, counters, random state and signals, together with the spawner's
 * remaining cars and the monitor. RestoreState puts them into the world that the simulation
 * already has, validates it, and then settles the spawner and the monitor.
 */
#include "sim/simulation_state.hpp"

#include "check.hpp"
#include "sim/simulation.hpp"

namespace velmora {

// Lists count by capacity, not size, since that is the memory they hold.
std::size_t SimulationState::Bytes() const {
    return sizeof(*this) + junctions.capacity() * sizeof(Junction) + cars.Bytes() +
           carIds.capacity() * sizeof(int64_t) + controllers.capacity() * sizeof(SignalController) +
           (monitor ? monitor->Bytes() : 0);
}

SimulationState CSimulation::CaptureState() const {
    const CWorld& world = *m_world;
    SimulationState state;
    state.stepNumber = world.StepNumber();
    state.junctions = world.m_junctions;
    state.cars = CPackedCars({world.m_cars.begin(), world.m_cars.end()});
    // Ids that equal the car numbers are not stored; an empty id list beside a fleet that has cars
    // tells RestoreState so.
    if (world.m_cars.empty() || !world.m_cars.IdsAreNumbers()) {
        state.carIds = world.m_cars.Ids();
    }
    state.nextCarId = world.m_cars.NextId();
    state.lightCounter = world.LightCounter();
    state.randomState = world.m_random.State();
    state.seed = world.Seed();
    state.manualLights = world.ManualLights();
    state.controllers = world.Signals().List();
    state.pendingSpawn = m_spawner.Remaining();
    state.monitor = m_monitor;
    state.lastSample = m_lastSample;
    return state;
}

// The monitor follows the session's choice: a state counted without one starts
// it afresh, and a state counted with one does not turn it on.
void CSimulation::RestoreState(const SimulationState& state) {
    CWorld& world = *m_world;
    ++m_changes;
    world.m_junctions = state.junctions;
    const std::vector<CCar> cars = state.cars.Unpack();
    // Equal sizes mean that the ids were kept. An empty fleet without ids comes this way too, as 0
    // == 0, and so gets its nextCarId back.
    if (state.carIds.size() == cars.size()) {
        world.RestoreFleet(cars, state.carIds, state.nextCarId);
    } else {
        world.RestoreFleet(cars);
    }
    world.SetSeed(state.seed);
    world.RestoreCounters(state.stepNumber, state.lightCounter, state.randomState);
    world.SetManualLights(state.manualLights);
    world.RestoreSignals(state.controllers);
    ValidateAfter(world, "after restoring a state");
    m_spawner = CSpawner(state.pendingSpawn);
    if (m_monitor) {
        if (state.monitor) {
            m_monitor = state.monitor;
        } else {
            m_monitor.emplace(world, state.stepNumber, m_monitor->CountsReasons(),
                              m_monitor->MeasuresJunctions());
        }
    }
    // This comes after the monitor is settled, because the listener is a pointer to it, or null
    // without one.
    ListenToCars();
    m_lastSample = m_monitor ? state.lastSample : TrafficSample{};
}

} // namespace velmora
