#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "results/run_summary.hpp"
#include "sim/explanation.hpp"
#include "sim/simulation.hpp"

namespace velmora {

// The simulation as Python sees it: the core's session, stepped and changed
// as the runner does it, with every argument checked first. Bad arguments
// raise std::out_of_range (no such car or junction) or std::invalid_argument.
// Python threads may share one session: its callers hold Mutex() around
// every call.
class CWorldSession {
  public:
    struct Options {
        std::filesystem::path folder;
        uint32_t seed = CWorld::kDefaultSeed;
        int spawn = 0;
        bool manualLights = false;
        bool measures = false; // measure every junction each step
    };

    explicit CWorldSession(const Options& options);
    // The simulation that the snapshot file `snapshot` saved, going on from
    // its step; raises FileError as the window's Open does.
    struct Saved {
        std::filesystem::path snapshot;
        bool manualLights = false;
        bool measures = false;
    };
    explicit CWorldSession(const Saved& saved);
    CWorldSession(const CWorldSession&) = delete;
    CWorldSession& operator=(const CWorldSession&) = delete;

    // Runs steps until `count` have run or `budget` has passed, and returns
    // how many ran: the caller can look up between chunks of a long run.
    int64_t StepFor(int64_t count, std::chrono::steady_clock::duration budget);
    void AddCar(int junction);
    void RemoveCar(int car);
    // Sets the phase of junction j; the lights must be under manual control.
    void SetPhase(int junction, int phase);
    // Sets every junction's phase, phases[j] for junction j: all or none.
    void SetPhases(const int32_t* phases, std::size_t count);
    // Gives the lights the controllers that `text`, in the form of a signals
    // file, names; the junctions it does not name run the cycle. A fault
    // raises FileError naming "signals" and changes nothing.
    void SetSignals(const std::string& text);

    const CWorld& World() const { return m_simulation.World(); }
    int64_t Steps() const { return World().StepNumber(); }
    std::string LogText(int car, LogLanguage language) const;
    // Every car's explanation, in car order.
    std::vector<Explanation> Explanations() const;
    // The runner's dump line for the world as it stands, without its "\n".
    std::string Dump() const;
    RunSummary Summary() const;
    // Saves the simulation as a snapshot file, all at once or not at all.
    void SaveState(const std::filesystem::path& path) const;
    // The junctions' measures as the runner's --stats-json gives them: over
    // the run, or of the last step alone. Needs Options::measures.
    std::string MeasuresText(bool lastStep) const;

    std::mutex& Mutex() const { return m_mutex; }

  private:
    void CheckCar(int car) const;
    void CheckJunction(int junction) const;
    void CheckManualLights() const;
    static void CheckPhase(int phase);

    CSimulation m_simulation;
    mutable std::mutex m_mutex;
};

} // namespace velmora
