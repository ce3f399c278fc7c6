#include "ui/selection.hpp"

#include "ui/sim_controller.hpp"

namespace velmora {

CSelection::CSelection(CSimulationController& controller, QObject* parent)
    : QObject(parent), m_controller(controller) {
    connect(&controller, &CSimulationController::CarRemoved, this, &CSelection::OnCarRemoved);
    // Another world has other cars and junctions.
    connect(&controller, &CSimulationController::WorldReplaced, this, &CSelection::Clear);
    connect(&controller, &CSimulationController::TimeMoved, this, &CSelection::OnTimeMoved);
    connect(&controller, &CSimulationController::JunctionsRenumbered, this,
            &CSelection::OnJunctionsRenumbered);
}

void CSelection::SelectCar(int car) {
    const bool exists = car >= 0 && car < m_controller.World().m_cars.size();
    exists ? Set(Kind::Car, car) : Clear();
}

void CSelection::SelectJunction(int junction) {
    const bool exists =
        junction >= 0 && junction < static_cast<int>(m_controller.World().m_junctions.size());
    exists ? Set(Kind::Junction, junction) : Clear();
}

void CSelection::Clear() {
    Set(Kind::None, -1);
}

void CSelection::SetFollowed(bool followed) {
    if (followed != m_followed) {
        m_followed = followed;
        emit FollowedChanged(followed);
    }
}

void CSelection::Set(Kind kind, int index) {
    if (kind == m_kind && index == m_index) {
        return;
    }
    m_kind = kind;
    m_index = index;
    emit Changed();
}

void CSelection::OnCarRemoved(int car) {
    if (m_kind != Kind::Car || car > m_index) {
        return;
    }
    if (car == m_index) {
        Clear();
        return;
    }
    --m_index;
    emit Renumbered();
}

void CSelection::OnJunctionsRenumbered(const std::vector<int>& numbers) {
    if (m_kind != Kind::Junction) {
        return;
    }
    const int junction = m_index < static_cast<int>(numbers.size())
                             ? numbers[static_cast<std::size_t>(m_index)]
                             : -1;
    if (junction < 0) {
        Clear();
    } else if (junction != m_index) {
        m_index = junction;
        emit Renumbered();
    }
}

// The same car at the other step, as the history follows it through the
// removals; a car that had not joined yet, or had left, is no longer there.
void CSelection::OnTimeMoved(int64_t from) {
    const CTimeline* history = m_controller.Simulation().History();
    if (m_kind != Kind::Car || history == nullptr) {
        return;
    }
    const int car = history->FollowCar(m_index, from, m_controller.World().StepNumber());
    if (car < 0 || car >= m_controller.World().m_cars.size()) {
        Clear();
    } else if (car != m_index) {
        m_index = car;
        emit Renumbered();
    }
}

} // namespace velmora
