/*
 * Measures how the cars move from step to step by remembering each one's last seen position and
 * the step at which it changed. CountStep() compares the fleet with these tracks, refreshes those
 * that differ and returns the step's figures, while StalledCars() and LongestWaiting() read the
 * tracks alone. Tracks match cars by index, without a check, so CarAdded() and CarRemoved() must
 * mirror each fleet change before the next CountStep().
 */
#include "sim/traffic_monitor.hpp"

#include <algorithm>

#include "sim/world.hpp"

namespace velmora {

CTrafficMonitor::Track CTrafficMonitor::TrackOf(const CCar& car, int64_t step) {
    return {car.m_from, car.m_to, car.m_distance, car.m_turnSteps, step};
}

CTrafficMonitor::CTrafficMonitor(const CWorld& world, int64_t step, bool countReasons)
    : m_countReasons(countReasons) {
    for (const CCar& car : world.m_cars) {
        m_tracks.push_back(TrackOf(car, step));
    }
}

TrafficSample CTrafficMonitor::CountStep(const CWorld& world, int64_t step) {
    TrafficSample sample;
    sample.step = step;
    sample.cars = world.m_cars.size();
    m_carSteps += sample.cars;
    int64_t waited = 0;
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
        if (now.from != track.from || now.to != track.to || now.distance != track.distance ||
            now.turnSteps != track.turnSteps) {
            // A car leaves the road it came from only through the junction.
            sample.crossings += now.from != track.from ? 1 : 0;
            // Storing the new track also sets lastMove to this step, so a car that moved waits 0.
            // One that last moved at step 10 and is unchanged at step 14 waits 4.
            track = now;
        }
        const int64_t wait = step - track.lastMove;
        waited += wait;
        sample.longestWait = std::max(sample.longestWait, wait);
    }
    if (sample.cars > 0) {
        sample.meanWait = static_cast<double>(waited) / static_cast<double>(sample.cars);
    }
    return sample;
}

void CTrafficMonitor::CarAdded(const CWorld& world, int car, int64_t step) {
    // The track goes to the end, so the car must be the fleet's last.
    m_tracks.push_back(TrackOf(world.m_cars[car], step));
}

void CTrafficMonitor::CarRemoved(int car) {
    m_tracks.erase(m_tracks.begin() + car);
}

int64_t CTrafficMonitor::StalledCars(int64_t step) const {
    return std::count_if(m_tracks.begin(), m_tracks.end(), [step](const Track& track) {
        return step - track.lastMove >= kStalledSteps;
    });
}

int CTrafficMonitor::LongestWaiting() const {
    // On a tie min_element gives the first, so the lowest index wins.
    const auto first =
        std::min_element(m_tracks.begin(), m_tracks.end(),
                         [](const Track& a, const Track& b) { return a.lastMove < b.lastMove; });
    return first == m_tracks.end() ? -1 : static_cast<int>(first - m_tracks.begin());
}

} // namespace velmora
