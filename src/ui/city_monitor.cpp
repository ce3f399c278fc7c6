#include "ui/city_monitor.hpp"

#include "ui/velmora_view.hpp"

namespace velmora {

CCityMonitor::CCityMonitor(CVelmoraView& view, QObject* parent) : QObject(parent), m_view(view) {
    connect(&view, &CVelmoraView::Stepped, this, &CCityMonitor::OnStepped);
    connect(&view, &CVelmoraView::CarAdded, this, &CCityMonitor::OnCarAdded);
    connect(&view, &CVelmoraView::CarRemoved, this, &CCityMonitor::OnCarRemoved);
    connect(&view, &CVelmoraView::WorldReplaced, this, [this] {
        if (IsRunning()) {
            Start();
        }
    });
}

void CCityMonitor::SetNeeded(const QObject* user, bool needed) {
    m_users.removeAll(user);
    if (needed) {
        m_users.append(user);
    }
    if (m_users.isEmpty()) {
        m_monitor.reset();
    } else if (!IsRunning()) {
        Start();
    }
}

void CCityMonitor::Start() {
    const CWorld& world = m_view.World();
    m_monitor.emplace(world, world.StepNumber());
    m_history.clear();
    emit Cleared();
}

void CCityMonitor::OnStepped() {
    if (!m_monitor) {
        return;
    }
    const CWorld& world = m_view.World();
    m_history.push_back(m_monitor->CountStep(world, world.StepNumber()));
    if (m_history.size() > kHistory) {
        m_history.pop_front();
    }
    emit Sampled(m_history.back());
}

void CCityMonitor::OnCarAdded(int car) {
    if (m_monitor) {
        m_monitor->CarAdded(m_view.World(), car, m_view.World().StepNumber());
    }
}

void CCityMonitor::OnCarRemoved(int car) {
    if (m_monitor) {
        m_monitor->CarRemoved(car);
    }
}

} // namespace velmora
