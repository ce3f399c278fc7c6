#include "ui/city_monitor.hpp"

#include "ui/velmora_view.hpp"

namespace velmora {

CCityMonitor::CCityMonitor(CVelmoraView& view, QObject* parent) : QObject(parent), m_view(view) {
    connect(&view, &CVelmoraView::Stepped, this, &CCityMonitor::OnStepped);
    // The simulation starts its monitor afresh with a new world.
    connect(&view, &CVelmoraView::WorldReplaced, this, [this] {
        if (IsRunning()) {
            m_history.clear();
            emit Cleared();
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
        m_view.Simulation().SetMonitoring(false);
    } else if (!wasRunning) {
        Start();
    }
}

void CCityMonitor::Start() {
    m_view.Simulation().SetMonitoring(true);
    m_history.clear();
    emit Cleared();
}

int CCityMonitor::LongestWaiting() const {
    const CTrafficMonitor* monitor = m_view.Simulation().Monitor();
    return IsRunning() && monitor != nullptr ? monitor->LongestWaiting() : -1;
}

void CCityMonitor::OnStepped() {
    if (!IsRunning()) {
        return;
    }
    m_history.push_back(m_view.Simulation().LastSample());
    if (m_history.size() > kHistory) {
        m_history.pop_front();
    }
    emit Sampled(m_history.back());
}

} // namespace velmora
