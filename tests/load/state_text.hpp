#pragma once

#include <string>

#include "sim/simulation.hpp"

namespace velmora {

// Everything a simulation session would go on from, as text, so that two
// sessions compare byte for byte and a difference shows where it is: the
// counters, every junction, every car with all 100 slots of its ring, the
// cars still to be spawned, the cars' ids and what the traffic monitor has counted. Where
// the last scene drew each car is the picture's record, not state, and is
// left out.
inline std::string StateText(const CSimulation& simulation) {
    const CWorld& world = simulation.World();
    std::string text = "step " + std::to_string(world.StepNumber()) + " light " +
                       std::to_string(world.LightCounter()) + " random " +
                       std::to_string(world.m_random.State()) + " manual " +
                       std::to_string(world.ManualLights()) + " pending " +
                       std::to_string(simulation.PendingSpawn()) + " next id " +
                       std::to_string(world.m_cars.NextId()) + "\n";
    auto add = [&text](int64_t value) { text += std::to_string(value) + ' '; };
    for (const Junction& j : world.m_junctions) {
        text += "junction ";
        for (int32_t v : {j.phase, j.x, j.y, j.kind}) {
            add(v);
        }
        for (const auto* counts : {&j.next, &j.leftCount, &j.rightCount, &j.straightCount}) {
            for (int32_t v : *counts) {
                add(v);
            }
        }
        text += '\n';
    }
    for (int i = 0; i < world.m_cars.size(); ++i) {
        const CCar& car = world.m_cars[i];
        text += "car " + std::to_string(world.m_cars.IdOf(i)) + ": ";
        for (int32_t v : {car.m_state, car.m_model, car.m_dx, car.m_from, car.m_to, car.m_distance,
                          car.m_heldHeading, car.m_heldJunction, car.m_turn, car.m_turnSteps,
                          static_cast<int32_t>(car.m_lampOn), car.m_edge, car.m_log.NewestSlot()}) {
            add(v);
        }
        for (int slot = 0; slot < CEventLog::kLines; ++slot) {
            text += car.m_log.LineCode(slot) + ',';
        }
        text += '\n';
    }
    if (const CTrafficMonitor* monitor = simulation.Monitor()) {
        const TrafficSample& sample = simulation.LastSample();
        text += "monitor ";
        for (int64_t v : {monitor->CarSteps(), monitor->StalledCars(world.StepNumber()),
                          static_cast<int64_t>(monitor->LongestWaiting()), sample.step, sample.cars,
                          sample.longestWait, sample.crossings}) {
            add(v);
        }
        text += std::to_string(sample.meanWait) + '\n';
    }
    return text;
}

} // namespace velmora
