#include "ui/selection.hpp"

#include <algorithm>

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
    if (kind == Kind::Junction) {
        const auto& junction = m_controller.World().m_junctions[static_cast<std::size_t>(index)];
        m_junctionX = junction.x;
        m_junctionY = junction.y;
    }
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
        return;
    }
    // The edit may have moved it.
    const auto& moved = m_controller.World().m_junctions[static_cast<std::size_t>(junction)];
    m_junctionX = moved.x;
    m_junctionY = moved.y;
    if (junction != m_index) {
        m_index = junction;
        emit Renumbered();
    }
}

void CSelection::OnTimeMoved(int64_t from) {
    if (m_kind == Kind::Car) {
        FollowCar(from);
    } else if (m_kind == Kind::Junction) {
        FollowJunction();
    }
}

// The junction at the same place at the other step, which road edits made
// between the two may have given another number (no two junctions share a
// place); none there, and the selection goes.
void CSelection::FollowJunction() {
    const auto& junctions = m_controller.World().m_junctions;
    const auto at =
        std::find_if(junctions.begin(), junctions.end(), [this](const velmora::Junction& j) {
            return j.x == m_junctionX && j.y == m_junctionY;
        });
    if (at == junctions.end()) {
        Clear();
        return;
    }
    const int junction = static_cast<int>(at - junctions.begin());
    if (junction != m_index) {
        m_index = junction;
        emit Renumbered();
    }
}

// The same car at the other step, as the history follows it through the
// removals; a car that had not joined yet, or had left, is no longer there.
void CSelection::FollowCar(int64_t from) {
    const CTimeline* history = m_controller.Simulation().History();
    if (history == nullptr) {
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
