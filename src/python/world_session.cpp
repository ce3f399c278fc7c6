/*
 * Runs one simulation on behalf of callers whose arguments may be wrong. A session starts from a
 * world folder or from a snapshot. Changes then pass through the Check methods, which throw before
 * m_simulation is touched, while queries read World(), its step number and the monitor. Both
 * constructors switch monitoring on, and the queries that dereference Monitor() count on that.
 */
#include "world_session.hpp"

#include <stdexcept>

#include "load/atomic_write.hpp"
#include "load/signals_file.hpp"
#include "load/snapshot.hpp"
#include "load/world_loader.hpp"
#include "results/dump.hpp"

namespace velmora {

CWorldSession::CWorldSession(const Options& options) {
    m_simulation.Load([&options](CWorld& world) {
        world.SetSeed(options.seed);
        LoadWorldAt(world, options.folder);
    });
    m_simulation.SetManualLights(options.manualLights);
    m_simulation.SetMonitoring(true, true, options.measures);
    m_simulation.Spawn(options.spawn);
}

// Manual lights are set last, so the caller's choice stands over whatever the restore set.
CWorldSession::CWorldSession(const Saved& saved) {
    m_simulation.SetMonitoring(true, true, saved.measures);
    RestoreSnapshot(m_simulation, saved.snapshot);
    m_simulation.SetManualLights(saved.manualLights);
}

void CWorldSession::SaveState(const std::filesystem::path& path) const {
    WriteFileAtomically(path, SnapshotText(m_simulation));
}

// The clock is read only after a step, so a positive count runs at least one step even with a zero
// budget, and the budget can be overrun by one step's length. A count of 0 or less returns 0 at
// once.
int64_t CWorldSession::StepFor(int64_t count, std::chrono::steady_clock::duration budget) {
    const auto end = std::chrono::steady_clock::now() + budget;
    int64_t done = 0;
    while (done < count) {
        done += m_simulation.Step(1);
        if (std::chrono::steady_clock::now() >= end) {
            break;
        }
    }
    return done;
}

void CWorldSession::AddCar(int junction) {
    CheckJunction(junction);
    if (!m_simulation.AddCar(junction)) {
        throw std::invalid_argument("junction " + std::to_string(junction) +
                                    " has no road to start on");
    }
}

void CWorldSession::RemoveCar(int car) {
    CheckCar(car);
    m_simulation.RemoveCar(car);
}

void CWorldSession::SetPhase(int junction, int phase) {
    CheckJunction(junction);
    // A light that is itself manual takes a phase even while the others follow their schedule;
    // SetPhases makes no such exception. The junction must be checked before this lookup.
    if (!World().LightIsManual(junction)) {
        CheckManualLights();
    }
    CheckPhase(phase);
    m_simulation.SetPhase(junction, phase);
}

void CWorldSession::SetSignals(const std::string& text) {
    // The whole text is parsed before the loop, so a fault throws while every light is still as it
    // was.
    const std::vector<SignalSettings> settings = ParseSignals(text, "signals", World().m_junctions);
    for (std::size_t j = 0; j < settings.size(); ++j) {
        const int junction = static_cast<int>(j);
        // Junctions of kind -1 are passed over, as are those whose settings already match, so
        // SetSignal is called only for a difference.
        if (World().m_junctions[j].kind != -1 &&
            World().Signals().At(junction).settings != settings[j]) {
            m_simulation.SetSignal(junction, settings[j]);
        }
    }
}

void CWorldSession::SetPhases(const int32_t* phases, std::size_t count) {
    CheckManualLights();
    // This also bounds the reads of phases[j] below, since the pointer carries no length of its
    // own.
    if (count != World().m_junctions.size()) {
        throw std::invalid_argument("expected " + std::to_string(World().m_junctions.size()) +
                                    " phases, found " + std::to_string(count));
    }
    // All or nothing: a bad phase leaves every light as it was.
    for (std::size_t j = 0; j < count; ++j) {
        CheckPhase(phases[j]);
    }
    for (std::size_t j = 0; j < count; ++j) {
        m_simulation.SetPhase(static_cast<int>(j), phases[j]);
    }
}

void CWorldSession::CheckManualLights() const {
    if (!World().ManualLights()) {
        throw std::logic_error("the lights follow their schedule: load the world with "
                               "manual_lights=True to set phases");
    }
}

void CWorldSession::CheckPhase(int phase) {
    if (phase < 0 || phase > 3) {
        throw std::invalid_argument("phase " + std::to_string(phase) + " is not one of 0..3");
    }
}

void CWorldSession::CheckJunction(int junction) const {
    if (junction < 0 || junction >= static_cast<int>(World().m_junctions.size())) {
        throw std::out_of_range("junction " + std::to_string(junction) + " does not exist");
    }
}

void CWorldSession::CheckCar(int car) const {
    if (car < 0 || car >= World().m_cars.size()) {
        throw std::out_of_range("car " + std::to_string(car) + " does not exist");
    }
}

std::string CWorldSession::LogText(int car, LogLanguage language) const {
    CheckCar(car);
    return World().m_cars[car].LogText(language);
}

std::vector<Explanation> CWorldSession::Explanations() const {
    std::vector<Explanation> explanations;
    ExplainAll(World(), explanations);
    return explanations;
}

std::string CWorldSession::Dump() const {
    std::string line;
    AppendDumpLine(line, World(), Steps());
    // Drops the line end; pop_back needs a non-empty string, so AppendDumpLine must have added
    // something.
    line.pop_back();
    return line;
}

std::string CWorldSession::MeasuresText(bool lastStep) const {
    const CTrafficMonitor& monitor = *m_simulation.Monitor();
    // Tested before either set of measures is dereferenced below; `lastStep` then picks the last
    // step's or the whole run's.
    if (!monitor.MeasuresJunctions()) {
        throw std::logic_error("the junctions are not measured: load the world with "
                               "measures=True");
    }
    return MeasuresJson(lastStep ? *monitor.StepMeasures() : *monitor.RunMeasures());
}

RunSummary CWorldSession::Summary() const {
    return Summarize(World(), *m_simulation.Monitor(), Steps(), m_simulation.SteppingSeconds());
}

} // namespace velmora
