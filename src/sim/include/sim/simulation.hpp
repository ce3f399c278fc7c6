#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "sim/command.hpp"
#include "sim/event_log.hpp"
#include "sim/simulation_state.hpp"
#include "sim/spawner.hpp"
#include "sim/timeline.hpp"
#include "sim/traffic_monitor.hpp"
#include "sim/world.hpp"

namespace velmora {

class CSimulation;

// Hears what a simulation does, after it has done it. Every change to the
// world that a front end asks for reaches every observer, so that counts,
// views and histories never miss a car.
class CSimulationObserver {
  public:
    virtual ~CSimulationObserver() = default;
    // One step was taken; with monitoring on, its sample is LastSample().
    virtual void OnStepped(const CSimulation& /*simulation*/) {}
    // Car `car`, the last, joined the fleet.
    virtual void OnCarAdded(const CSimulation& /*simulation*/, int /*car*/) {}
    // Car `car` left; the cars behind it moved down one number.
    virtual void OnCarRemoved(const CSimulation& /*simulation*/, int /*car*/) {}
    // Another world took the place of the one before (loaded, opened, restarted).
    virtual void OnWorldReplaced(const CSimulation& /*simulation*/) {}
    // The simulation went to another step of its timeline (Seek, StepBack):
    // the same city, with its cars, lights and counters as they were at
    // StepNumber(); it stood at step `from` before. Nothing is heard of the
    // steps and commands replayed on the way. An observer that keeps
    // something per car or per step starts over from here; by default it
    // does so as for a new world.
    virtual void OnTimeMoved(const CSimulation& simulation, int64_t /*from*/) {
        OnWorldReplaced(simulation);
    }
};

// The lines one car wrote in one step, from its entry line to its exit line.
struct CarStepLines {
    int64_t step; // the step that brought the world to this number
    int car;      // the car's number while it ran that step
    std::vector<CEventLog::Record> lines;
};

// One running simulation, the way every front end drives it: the world, the
// cars still to be spawned and the traffic monitor, stepped in one loop. The
// world is read through const access; it changes only through steps and
// commands (Do, and the calls below that give one), which tell the monitor
// and the observers of every change. With a history on, the session keeps a
// timeline of its past and can go back to any step of it.
class CSimulation {
  public:
    // Fills an empty world; throws when its files cannot be used.
    using WorldFiller = std::function<void(CWorld&)>;

    CSimulation();
    CSimulation(const CSimulation&) = delete;
    CSimulation& operator=(const CSimulation&) = delete;

    const CWorld& World() const { return *m_world; }
    int64_t StepNumber() const { return m_world->StepNumber(); }
    // Counts what changed the world: each step, applied command, load and
    // move in time adds one, so that a reader can tell whether what it took
    // from the world is still what the world holds.
    uint64_t Changes() const { return m_changes; }
    // For code that changed the world by hand, not through a command.
    void MarkChanged() { ++m_changes; }

    // Builds a new world with `fill` aside and puts it in the place of the
    // running one only once it is complete: when `fill` throws, the
    // simulation is as it was. Cars still to be spawned are forgotten.
    void Load(const WorldFiller& fill);

    // Runs up to `count` steps and returns how many ran: fewer when an
    // observer asked to stop. Before each step the spawner adds the round
    // due then; after it, the monitor counts, the commands recorded at the
    // new step are applied again (when the history has a recorded future),
    // and the observers hear of it.
    int64_t Step(int64_t count = 1);
    // Asked during a step's notification: the loop stops after this step.
    void RequestStop() { m_stopRequested = true; }

    // Applies `command` at the step the world stands at. With a history on,
    // a command that changed anything is recorded, and a recorded future
    // after this step is forgotten. Returns whether anything changed.
    bool Do(std::unique_ptr<const CSimulationCommand> command);

    // Adds a car at junction `junction`; false when it has no road to start on.
    bool AddCar(int junction);
    // Removes car `car`; nothing happens for a car that does not exist.
    void RemoveCar(int car);

    // `total` more cars join in rounds before the steps to come, one round
    // every CSpawner::kInterval steps (counted in the world's step numbers).
    void Spawn(int total);
    int PendingSpawn() const { return m_spawner.Remaining(); }
    // Places `total` more cars now: the world steps on until the last round
    // has joined. `placed` hears after each round how many of them are on the
    // road; returning false leaves the rest unplaced.
    void SpawnNow(int total, const std::function<bool(int placed)>& placed = {});

    // The traffic monitor counts every step while it is on; turning it on,
    // or on with other counts, starts it afresh from the step the world
    // stands at. Without `reasons` its samples leave the cars by reason out;
    // with `junctions` it measures each junction (see CTrafficMonitor).
    void SetMonitoring(bool on, bool reasons = true, bool junctions = false);
    bool Monitoring() const { return m_monitor.has_value(); }
    const CTrafficMonitor* Monitor() const { return m_monitor ? &*m_monitor : nullptr; }
    // The sample of the last step counted; zeros before the first.
    const TrafficSample& LastSample() const { return m_lastSample; }
    // Wall time of the world's steps alone since the world was loaded.
    double SteppingSeconds() const { return m_stepping.count(); }

    // Lights under manual control keep the phases set here; the caller
    // checks that the junction exists and the phase is one of 0..3.
    void SetManualLights(bool manual);
    void SetPhase(int junction, int phase);
    // Gives junction `junction` (-1: every junction with a light) a
    // controller; the caller checks the settings with SignalSettingsFault.
    void SetSignal(int junction, const SignalSettings& settings);
    // Gives lights back their controllers, clocks and phases as they were
    // (CRestoreLightsCommand).
    void RestoreLights(std::vector<KeptLight> lights);

    // The history: off until turned on, so that a run that never goes back
    // pays nothing. Turning it on starts a timeline at the step the world
    // stands at, kept within `budgetBytes` (turning it on again only sets the
    // budget); loading a world starts it afresh.
    void SetHistory(bool on, std::size_t budgetBytes = CTimeline::kDefaultBudget);
    const CTimeline* History() const { return m_timeline.get(); }
    // Puts the simulation at step `step` of its timeline, from the oldest
    // covered step on: back, or forward through the recorded future, or past
    // it by stepping on. Observers hear OnTimeMoved once. False, changing
    // nothing, without a history or before the covered range.
    bool Seek(int64_t step);
    bool StepBack() { return Seek(StepNumber() - 1); }
    // The lines car `car` (numbered as the world stands now) wrote in each of
    // the steps first..last that the timeline covers, followed through the
    // recorded removals; steps in which it was not on the road are left out.
    // Re-run aside from a keyframe, so exact and without touching this
    // simulation. Empty without a history or for a car that does not exist.
    std::vector<CarStepLines> CarHistory(int car, int64_t first, int64_t last) const;

    void AddObserver(CSimulationObserver* observer);
    void RemoveObserver(CSimulationObserver* observer);

  private:
    friend class CCommandContext;

    // A step with everything that follows it; RunStep is the step alone: the
    // spawn round due, the world's step, the count and the keyframe.
    void StepOnce();
    void RunStep();
    void AddSpawnRound();
    void CarsJoined(int before);
    void CarLeft(int car);
    void ApplyRecorded(int64_t step);
    void ListenToCars();
    void StartTimeline(std::size_t budgetBytes);
    SimulationState CaptureState() const;
    void RestoreState(const SimulationState& state);
    template <typename Call> void Notify(Call call);

    std::unique_ptr<CWorld> m_world;
    CSpawner m_spawner{0};
    std::optional<CTrafficMonitor> m_monitor;
    TrafficSample m_lastSample;
    std::chrono::duration<double> m_stepping{0};
    std::vector<CSimulationObserver*> m_observers;
    bool m_stopRequested = false;
    // The history, when on; the commands replayed as steps go by come from
    // m_script, which is the history itself, or another session's when this
    // one re-runs part of it aside.
    std::unique_ptr<CTimeline> m_timeline;
    const CTimeline* m_script = nullptr;
    // While the timeline replays, observers hear nothing.
    bool m_muted = false;
    uint64_t m_changes = 0;
};

template <typename Call> void CSimulation::Notify(Call call) {
    if (m_muted) {
        return;
    }
    // By index, so that an observer may add another while it hears of a change.
    for (std::size_t i = 0; i < m_observers.size(); ++i) {
        call(*m_observers[i]);
    }
}

} // namespace velmora
