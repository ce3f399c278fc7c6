#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "sim/spawner.hpp"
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
};

// One running simulation, the way every front end drives it: the world, the
// cars still to be spawned and the traffic monitor, stepped in one loop. The
// world is read through const access; it changes only through these calls,
// which tell the monitor and the observers of every change.
class CSimulation {
  public:
    // Fills an empty world; throws when its files cannot be used.
    using WorldFiller = std::function<void(CWorld&)>;

    CSimulation();
    CSimulation(const CSimulation&) = delete;
    CSimulation& operator=(const CSimulation&) = delete;

    const CWorld& World() const { return *m_world; }
    int64_t StepNumber() const { return m_world->StepNumber(); }

    // Builds a new world with `fill` aside and puts it in the place of the
    // running one only once it is complete: when `fill` throws, the
    // simulation is as it was. Cars still to be spawned are forgotten.
    void Load(const WorldFiller& fill);

    // Runs up to `count` steps and returns how many ran: fewer when an
    // observer asked to stop. Before each step the spawner adds the round
    // due then; after it, the monitor counts and the observers hear of it.
    int64_t Step(int64_t count = 1);
    // Asked during a step's notification: the loop stops after this step.
    void RequestStop() { m_stopRequested = true; }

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

    // The traffic monitor counts every step while it is on; turning it on
    // starts it afresh from the step the world stands at.
    void SetMonitoring(bool on);
    bool Monitoring() const { return m_monitor.has_value(); }
    const CTrafficMonitor* Monitor() const { return m_monitor ? &*m_monitor : nullptr; }
    // The sample of the last step counted; zeros before the first.
    const TrafficSample& LastSample() const { return m_lastSample; }
    // Wall time of the world's steps alone since the world was loaded.
    double SteppingSeconds() const { return m_stepping.count(); }

    // Lights under manual control keep the phases set here; the caller
    // checks that the junction exists and the phase is one of 0..3.
    void SetManualLights(bool manual) { m_world->SetManualLights(manual); }
    void SetPhase(int junction, int phase);

    void AddObserver(CSimulationObserver* observer);
    void RemoveObserver(CSimulationObserver* observer);

  private:
    void StepOnce();
    void AddSpawnRound();
    void CarsJoined(int before);
    template <typename Call> void Notify(Call call);

    std::unique_ptr<CWorld> m_world;
    CSpawner m_spawner{0};
    std::optional<CTrafficMonitor> m_monitor;
    TrafficSample m_lastSample;
    std::chrono::duration<double> m_stepping{0};
    std::vector<CSimulationObserver*> m_observers;
    bool m_stopRequested = false;
};

} // namespace velmora
