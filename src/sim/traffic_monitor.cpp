#include "sim/traffic_monitor.hpp"

#include <algorithm>

#include "sim/world.hpp"

namespace velmora {

CTrafficMonitor::Track CTrafficMonitor::TrackOf(const CCar& car, int64_t step) {
    return {car.m_from, car.m_to, car.m_distance, car.m_turnSteps, step};
}

CTrafficMonitor::CTrafficMonitor(const CWorld& world, int64_t step, bool countReasons,
                                 bool measureJunctions)
    : m_countReasons(countReasons), m_measuring(measureJunctions) {
    for (const CCar& car : world.m_cars) {
        m_tracks.push_back(TrackOf(car, step));
    }
    if (m_measuring) {
        m_moved.assign(m_tracks.size(), 0);
        m_run.Reset(world.m_junctions.size());
    }
}

TrafficSample CTrafficMonitor::CountStep(const CWorld& world, int64_t step) {
    TrafficSample sample;
    sample.step = step;
    sample.cars = world.m_cars.size();
    m_carSteps += sample.cars;
    int64_t waited = 0;
    if (m_measuring) {
        m_step.Reset(world.m_junctions.size());
        m_step.steps = 1;
    }
    for (int i = 0; i < world.m_cars.size(); ++i) {
        const CCar& car = world.m_cars[i];
        if (car.m_state >= 0 && car.m_state < CarState::Count) {
            ++sample.byState[static_cast<std::size_t>(car.m_state)];
        } else {
            ++sample.otherStates;
        }
        if (m_countReasons) {
            ++sample.byReason[static_cast<std::size_t>(ReasonOf(world, car))];
        }
        const Track now = TrackOf(car, step);
        Track& track = m_tracks[static_cast<std::size_t>(i)];
        const bool moved = now.from != track.from || now.to != track.to ||
                           now.distance != track.distance || now.turnSteps != track.turnSteps;
        // A car leaves the road it came from only through the junction.
        const bool crossed = now.from != track.from;
        if (moved) {
            sample.crossings += crossed ? 1 : 0;
            track = now;
        }
        const int64_t wait = step - track.lastMove;
        waited += wait;
        sample.longestWait = std::max(sample.longestWait, wait);
        if (m_measuring) {
            Measure(car, static_cast<std::size_t>(i), moved, crossed, wait);
        }
    }
    if (m_measuring) {
        m_run.Add(m_step);
    }
    if (sample.cars > 0) {
        sample.meanWait = static_cast<double>(waited) / static_cast<double>(sample.cars);
    }
    return sample;
}

// Counts the car at the junction it heads for, or for a crossing at the one
// it has just passed through, which its road now starts from.
void CTrafficMonitor::Measure(const CCar& car, std::size_t index, bool moved, bool crossed,
                              int64_t wait) {
    const auto ahead = static_cast<std::size_t>(car.m_to);
    if (car.m_state >= CarState::WaitingBehindCar && car.m_state <= CarState::AtStopLine) {
        ++m_step.queue[ahead][static_cast<std::size_t>(car.Heading())];
        m_step.waited[ahead] += wait;
    }
    m_moved[index] |= moved ? 1 : 0;
    if (wait == JunctionCounts::kStopSteps && m_moved[index] != 0) {
        ++m_step.stops[ahead];
    }
    if (crossed) {
        ++m_step.crossings[static_cast<std::size_t>(car.m_from)];
    }
}

void CTrafficMonitor::CarAdded(const CWorld& world, int car, int64_t step) {
    m_tracks.push_back(TrackOf(world.m_cars[car], step));
    if (m_measuring) {
        m_moved.push_back(0);
    }
}

void CTrafficMonitor::CarRemoved(int car) {
    m_tracks.erase(m_tracks.begin() + car);
    if (m_measuring) {
        m_moved.erase(m_moved.begin() + car);
    }
}

int64_t CTrafficMonitor::StalledCars(int64_t step) const {
    return std::count_if(m_tracks.begin(), m_tracks.end(), [step](const Track& track) {
        return step - track.lastMove >= kStalledSteps;
    });
}

int CTrafficMonitor::LongestWaiting() const {
    const auto first =
        std::min_element(m_tracks.begin(), m_tracks.end(),
                         [](const Track& a, const Track& b) { return a.lastMove < b.lastMove; });
    return first == m_tracks.end() ? -1 : static_cast<int>(first - m_tracks.begin());
}

} // namespace velmora
