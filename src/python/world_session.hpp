#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "results/run_summary.hpp"
#include "sim/explanation.hpp"
#include "sim/spawner.hpp"
#include "sim/traffic_monitor.hpp"
#include "sim/world.hpp"

namespace velmora {

// A world driven from a script: it steps the way the runner does (spawned
// cars join before the step they first drive in), follows the traffic for the
// summary and counts the steps for the dump. Bad arguments raise
// std::out_of_range (no such car or junction) or std::invalid_argument.
class CWorldSession {
  public:
    struct Options {
        std::filesystem::path folder;
        uint32_t seed = CWorld::kDefaultSeed;
        int spawn = 0;
        bool manualLights = false;
    };

    explicit CWorldSession(const Options& options);

    // Runs `count` steps; only the steps themselves are timed.
    void Step(int64_t count);
    void AddCar(int junction);
    void RemoveCar(int car);
    // Sets the phase of junction j; the lights must be under manual control.
    void SetPhase(int junction, int phase);
    // Sets every junction's phase, phases[j] for junction j: all or none.
    void SetPhases(const int32_t* phases, std::size_t count);

    const CWorld& World() const { return *m_world; }
    int64_t Steps() const { return m_world->StepNumber(); }
    std::string LogText(int car, LogLanguage language) const;
    // Every car's explanation, in car order.
    std::vector<Explanation> Explanations() const;
    // The runner's dump line for the world as it stands, without its "\n".
    std::string Dump() const;
    RunSummary Summary() const;

  private:
    void CheckCar(int car) const;
    void CheckJunction(int junction) const;
    void CheckManualLights() const;
    static void CheckPhase(int phase);

    // The world is never copied or moved: its cars point into it.
    std::unique_ptr<CWorld> m_world;
    CSpawner m_spawner;
    std::unique_ptr<CTrafficMonitor> m_monitor;
    std::chrono::duration<double> m_stepping{0};
};

} // namespace velmora
