#include "ui/city_monitor.hpp"

#include <utility>

#include "ui/sim_controller.hpp"

namespace velmora {

CCityMonitor::CCityMonitor(CSimulationController& controller, QObject* parent)
    : QObject(parent), m_controller(controller) {
    connect(&controller, &CSimulationController::Stepped, this, &CCityMonitor::OnStepped);
    // The simulation starts its monitor afresh with a new world; after a move
    // in time the samples kept no longer lead up to the step shown.
    const auto clear = [this] {
        if (IsRunning()) {
            Clear();
        }
    };
    connect(&controller, &CSimulationController::WorldReplaced, this, clear);
    connect(&controller, &CSimulationController::TimeMoved, this, clear);
    connect(&controller, &CSimulationController::WorldChanged, this, [this] {
        if (std::exchange(m_fresh, false)) {
            emit Refreshed(m_controller.IsRunning());
        }
    });
    connect(&controller, &CSimulationController::RunningChanged, this, [this](bool running) {
        if (!running) {
            m_fresh = false;
            emit Refreshed(false);
        }
    });
}

void CCityMonitor::SetNeeded(const QObject* user, bool needed) {
    const bool wasRunning = IsRunning();
    m_users.removeAll(user);
    if (needed) {
        m_users.append(user);
    }
    if (!IsRunning()) {
        m_controller.Simulation().SetMonitoring(false);
    } else if (!wasRunning) {
        Start();
    }
}

void CCityMonitor::Start() {
    // Nothing in the window reads the samples' reasons: the map finds them
    // itself for the cars on show.
    m_controller.Simulation().SetMonitoring(true, /*reasons=*/false);
    Clear();
}

void CCityMonitor::Clear() {
    m_history.clear();
    m_history.reserve(kHistory);
    m_oldest = 0;
    emit Cleared();
}

int CCityMonitor::LongestWaiting() const {
    const CTrafficMonitor* monitor = m_controller.Simulation().Monitor();
    return IsRunning() && monitor != nullptr ? monitor->LongestWaiting() : -1;
}

void CCityMonitor::OnStepped() {
    if (!IsRunning()) {
        return;
    }
    const TrafficSample& sample = m_controller.Simulation().LastSample();
    if (m_history.size() < kHistory) {
        m_history.push_back(sample);
    } else {
        m_history[m_oldest] = sample;
        m_oldest = (m_oldest + 1) % kHistory;
    }
    m_fresh = true;
    emit Sampled(sample);
}

} // namespace velmora
