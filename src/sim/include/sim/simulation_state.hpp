#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/car.hpp"
#include "sim/junction.hpp"
#include "sim/packed_cars.hpp"
#include "sim/signals.hpp"
#include "sim/traffic_monitor.hpp"

namespace velmora {

// Everything a simulation session needs to go on from one step exactly as it
// went on the first time: the world's changing part and the session's own.
// The pictures are not in it (they never change while a city runs); the road
// graph is, whole, so that a state from before an edit of the graph brings
// the graph back as it was. Capturing and restoring it happen in one place
// (simulation_state.cpp): a field that joins the simulation joins here and
// there.
struct SimulationState {
    // The world.
    int64_t stepNumber = 0;
    std::vector<Junction> junctions; // the graph, the lights and the counters
    CPackedCars cars;                // with their log rings
    std::vector<int64_t> carIds;     // per car; none when each is the car's number
    int64_t nextCarId = 0;
    int32_t lightCounter = 0;
    uint32_t randomState = 0;
    uint32_t seed = 0;
    bool manualLights = false;
    std::vector<SignalController> controllers; // the lights' controllers with their clocks
    // The session.
    int pendingSpawn = 0;
    std::optional<CTrafficMonitor> monitor; // when the session was counting
    TrafficSample lastSample;

    // The memory the state holds.
    std::size_t Bytes() const;
};

} // namespace velmora
