#include "sim/simulation.hpp"

#include <algorithm>

#include "check.hpp"

namespace velmora {

CSimulation::CSimulation() : m_world(std::make_unique<CWorld>()) {}

template <typename Call> void CSimulation::Notify(Call call) {
    // By index, so that an observer may add another while it hears of a change.
    for (std::size_t i = 0; i < m_observers.size(); ++i) {
        call(*m_observers[i]);
    }
}

void CSimulation::Load(const WorldFiller& fill) {
    CWorld fresh;
    fill(fresh);
    m_world->Swap(fresh);
    m_spawner = CSpawner(0);
    m_stepping = {};
    m_lastSample = {};
    if (m_monitor) {
        m_monitor.emplace(*m_world, StepNumber());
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
    AddSpawnRound();
    // Only the world's step is timed: that is the simulation's speed.
    const auto start = std::chrono::steady_clock::now();
    m_world->Step();
    m_stepping += std::chrono::steady_clock::now() - start;
    if (m_monitor) {
        m_lastSample = m_monitor->CountStep(*m_world, StepNumber());
    }
    Notify([this](CSimulationObserver& observer) { observer.OnStepped(*this); });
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

bool CSimulation::AddCar(int junction) {
    const int before = m_world->m_cars.size();
    if (!m_world->AddCar(junction)) {
        return false;
    }
    CarsJoined(before);
    return true;
}

void CSimulation::RemoveCar(int car) {
    if (car < 0 || car >= m_world->m_cars.size()) {
        return;
    }
    m_world->RemoveCar(car);
    if (m_monitor) {
        m_monitor->CarRemoved(car);
    }
    Notify([this, car](CSimulationObserver& observer) { observer.OnCarRemoved(*this, car); });
}

void CSimulation::Spawn(int total) {
    m_spawner = CSpawner(std::clamp(PendingSpawn() + std::max(total, 0), 0, CSpawner::kMaxTotal));
}

void CSimulation::SpawnNow(int total, const std::function<bool(int placed)>& placed) {
    // Rounds are counted from this call, so the first one joins at once.
    CSpawner spawner(total);
    const int first = m_world->m_cars.size();
    for (int64_t step = 0; !spawner.Done(); ++step) {
        const int before = m_world->m_cars.size();
        spawner.BeforeStep(*m_world, step);
        CarsJoined(before);
        if (placed && step % CSpawner::kInterval == 0 && !placed(m_world->m_cars.size() - first)) {
            return;
        }
        if (!spawner.Done()) {
            StepOnce();
        }
    }
}

void CSimulation::SetMonitoring(bool on) {
    if (on == Monitoring()) {
        return;
    }
    if (on) {
        m_monitor.emplace(*m_world, StepNumber());
    } else {
        m_monitor.reset();
    }
    m_lastSample = {};
}

void CSimulation::SetPhase(int junction, int phase) {
    VELMORA_CHECK(junction >= 0 && junction < static_cast<int>(m_world->m_junctions.size()),
                  "SetPhase: junction out of range");
    VELMORA_CHECK(phase >= 0 && phase <= 3, "SetPhase: phase out of range");
    m_world->m_junctions[static_cast<std::size_t>(junction)].phase = phase;
}

void CSimulation::AddObserver(CSimulationObserver* observer) {
    m_observers.push_back(observer);
}

void CSimulation::RemoveObserver(CSimulationObserver* observer) {
    std::erase(m_observers, observer);
}

} // namespace velmora
