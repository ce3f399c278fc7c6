#include "sim/simulation.hpp"

#include <algorithm>

#include "check.hpp"
#include "sim/commands.hpp"

namespace velmora {

CSimulation::CSimulation() : m_world(std::make_unique<CWorld>()) {}

void CSimulation::Load(const WorldFiller& fill) {
    CWorld fresh;
    fill(fresh);
    m_world->Swap(fresh);
    ++m_changes;
    m_spawner = CSpawner(0);
    m_stepping = {};
    m_lastSample = {};
    if (m_monitor) {
        m_monitor.emplace(*m_world, StepNumber(), m_monitor->CountsReasons(),
                          m_monitor->MeasuresJunctions());
    }
    ListenToCars();
    if (m_timeline) {
        StartTimeline(m_timeline->Budget());
    }
    Notify([this](CSimulationObserver& observer) { observer.OnWorldReplaced(*this); });
}

int64_t CSimulation::Step(int64_t count) {
    m_stopRequested = false;
    int64_t done = 0;
    while (done < count && !m_stopRequested) {
        StepOnce();
        ++done;
    }
    return done;
}

void CSimulation::StepOnce() {
    RunStep();
    // In the recorded future, the commands of the step come before observers
    // hear of it: they see the world of the step as the timeline names it,
    // and a command they give follows the recorded ones.
    ApplyRecorded(StepNumber());
    Notify([this](CSimulationObserver& observer) { observer.OnStepped(*this); });
}

void CSimulation::RunStep() {
    ++m_changes;
    AddSpawnRound();
    // Only the world's step is timed: that is the simulation's speed.
    const auto start = std::chrono::steady_clock::now();
    m_world->Step();
    m_stepping += std::chrono::steady_clock::now() - start;
    if (m_monitor) {
        m_lastSample = m_monitor->CountStep(*m_world, StepNumber());
    }
    if (m_timeline) {
        if (m_timeline->WantsKeyframe(StepNumber())) {
            m_timeline->AddKeyframe(CaptureState());
        }
        m_timeline->Reached(StepNumber());
    }
}

// The commands that were given when the world last stood at `step`, in the
// recorded future that the simulation is going through again.
void CSimulation::ApplyRecorded(int64_t step) {
    if (m_script == nullptr) {
        return;
    }
    for (const CTimeline::RecordedCommand& record : m_script->CommandsAt(step)) {
        ++m_changes;
        CCommandContext context(*this);
        record.command->Apply(context);
    }
}

// Spawned cars join before the step that they first drive in.
void CSimulation::AddSpawnRound() {
    if (m_spawner.Done()) {
        return;
    }
    const int before = m_world->m_cars.size();
    m_spawner.BeforeStep(*m_world, StepNumber());
    CarsJoined(before);
}

void CSimulation::CarsJoined(int before) {
    for (int car = before; car < m_world->m_cars.size(); ++car) {
        if (m_monitor) {
            m_monitor->CarAdded(*m_world, car, StepNumber());
        }
        Notify([this, car](CSimulationObserver& observer) { observer.OnCarAdded(*this, car); });
    }
}

void CSimulation::CarLeft(int car) {
    if (m_monitor) {
        m_monitor->CarRemoved(car);
    }
    Notify([this, car](CSimulationObserver& observer) { observer.OnCarRemoved(*this, car); });
}

bool CSimulation::Do(std::unique_ptr<const CSimulationCommand> command) {
    CCommandContext context(*this);
    // A command that changes nothing may still have started to.
    ++m_changes;
    if (!command->Apply(context)) {
        return false;
    }
    if (m_timeline) {
        m_timeline->CutAfter(StepNumber());
        m_timeline->Record(StepNumber(), std::move(command), std::move(context.m_removed));
    }
    return true;
}

bool CSimulation::AddCar(int junction) {
    return Do(std::make_unique<CAddCarCommand>(junction));
}

void CSimulation::RemoveCar(int car) {
    Do(std::make_unique<CRemoveCarCommand>(car));
}

void CSimulation::Spawn(int total) {
    Do(std::make_unique<CSpawnCommand>(total));
}

void CSimulation::SpawnNow(int total, const std::function<bool(int placed)>& placed) {
    // Rounds are counted from this call, so the first one joins at once. Each
    // round is a command, so that a timeline places the same cars again.
    const int first = m_world->m_cars.size();
    int remaining = std::clamp(total, 0, CSpawner::kMaxTotal);
    m_world->m_cars.Reserve(first + remaining);
    for (int64_t step = 0; remaining > 0; ++step) {
        if (step % CSpawner::kInterval == 0) {
            const int before = m_world->m_cars.size();
            Do(std::make_unique<CSpawnRoundCommand>(remaining));
            const int added = m_world->m_cars.size() - before;
            // A graph where no junction takes a car can never be populated.
            remaining = added == 0 ? 0 : remaining - added;
            if (placed && !placed(m_world->m_cars.size() - first)) {
                return;
            }
        }
        if (remaining > 0) {
            StepOnce();
        }
    }
}

void CSimulation::SetMonitoring(bool on, bool reasons, bool junctions) {
    if (on == Monitoring() && (!on || (m_monitor->CountsReasons() == reasons &&
                                       m_monitor->MeasuresJunctions() == junctions))) {
        return;
    }
    if (on) {
        m_monitor.emplace(*m_world, StepNumber(), reasons, junctions);
    } else {
        m_monitor.reset();
    }
    ListenToCars();
    m_lastSample = {};
}

// The monitor hears of each car as the world steps it, so that its count
// needs no walk over the cars after the step.
void CSimulation::ListenToCars() {
    m_world->SetListener(m_monitor ? &*m_monitor : nullptr);
}

void CSimulation::SetManualLights(bool manual) {
    Do(std::make_unique<CManualLightsCommand>(manual));
}

void CSimulation::SetPhase(int junction, int phase) {
    VELMORA_CHECK(junction >= 0 && junction < static_cast<int>(m_world->m_junctions.size()),
                  "SetPhase: junction out of range");
    VELMORA_CHECK(phase >= 0 && phase <= 3, "SetPhase: phase out of range");
    Do(std::make_unique<CSetPhaseCommand>(junction, phase));
}

void CSimulation::SetSignal(int junction, const SignalSettings& settings) {
    VELMORA_CHECK(junction >= -1 && junction < static_cast<int>(m_world->m_junctions.size()),
                  "SetSignal: junction out of range");
    VELMORA_CHECK(SignalSettingsFault(settings).empty(), "SetSignal: settings out of range");
    Do(std::make_unique<CSetSignalCommand>(junction, settings));
}

void CSimulation::RestoreLights(std::vector<KeptLight> lights) {
    Do(std::make_unique<CRestoreLightsCommand>(std::move(lights)));
}

void CSimulation::AddObserver(CSimulationObserver* observer) {
    m_observers.push_back(observer);
}

void CSimulation::RemoveObserver(CSimulationObserver* observer) {
    std::erase(m_observers, observer);
}

// --- Commands' access ---------------------------------------------------------

CWorld& CCommandContext::World() {
    if (m_simulation.m_monitor) {
        m_simulation.m_monitor->ChangingByHand(*m_simulation.m_world);
    }
    return *m_simulation.m_world;
}

CSpawner& CCommandContext::Spawner() {
    return m_simulation.m_spawner;
}

bool CCommandContext::AddCar(int junction) {
    const int before = m_simulation.m_world->m_cars.size();
    if (!m_simulation.m_world->AddCar(junction)) {
        return false;
    }
    m_simulation.CarsJoined(before);
    return true;
}

void CCommandContext::RemoveCar(int car) {
    VELMORA_CHECK(car >= 0 && car < m_simulation.m_world->m_cars.size(),
                  "a command removes a car that does not exist");
    m_simulation.m_world->RemoveCar(car);
    m_removed.push_back(car);
    m_simulation.CarLeft(car);
}

} // namespace velmora
