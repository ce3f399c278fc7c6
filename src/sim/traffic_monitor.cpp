#include "sim/traffic_monitor.hpp"

#include <algorithm>

#include "sim/world.hpp"

namespace velmora {

CTrafficMonitor::Track CTrafficMonitor::TrackOf(const CCar& car, int64_t step) {
    return {car.m_from, car.m_to, car.m_distance, car.m_turnSteps, car.m_state, step};
}

CTrafficMonitor::CTrafficMonitor(const CWorld& world, int64_t step, bool countReasons,
                                 bool measureJunctions)
    : m_countReasons(countReasons), m_measuring(measureJunctions) {
    for (int car = 0; car < world.m_cars.size(); ++car) {
        CarAdded(world, car, step);
    }
    if (m_measuring) {
        m_run.Reset(world.m_junctions.size());
    }
}

TrafficSample CTrafficMonitor::CountStep(const CWorld& world, int64_t step) {
    TrafficSample sample;
    sample.step = step;
    sample.cars = world.m_cars.size();
    m_carSteps += sample.cars;
    if (m_heardStep == step && !m_changedByHand) {
        CountHeard(sample);
    } else {
        if (m_measuring) {
            m_step.Reset(world.m_junctions.size());
            m_step.steps = 1;
        }
        CountByComparing(world, sample);
        if (m_measuring) {
            m_run.Add(m_step);
        }
    }
    m_heardStep = -1;
    m_changedByHand = false;
    std::copy_n(m_byState.begin(), CarState::Count, sample.byState.begin());
    sample.otherStates = m_byState[CarState::Count];
    if (m_countReasons) {
        CountReasons(world, sample);
    }
    return sample;
}

// Each car's wait is step - lastMove: their sum and the longest follow from
// the running totals.
void CTrafficMonitor::CountHeard(TrafficSample& sample) {
    const int64_t step = sample.step;
    sample.crossings = m_heardCrossings;
    if (sample.cars == 0) {
        return;
    }
    if (m_atOldest <= 0) {
        FindOldestMove();
    }
    sample.longestWait = step - m_oldestMove;
    sample.meanWait =
        static_cast<double>(sample.cars * step - m_sumLastMove) / static_cast<double>(sample.cars);
}

void CTrafficMonitor::CountByComparing(const CWorld& world, TrafficSample& sample) {
    const int64_t step = sample.step;
    int64_t sum = 0;
    Track* track = m_tracks.data();
    for (const CCar& car : world.m_cars) {
        const Place now = PlaceOf(car);
        if (now.state != track->state) {
            --m_byState[StatePlace(track->state)];
            ++m_byState[StatePlace(now.state)];
            track->state = now.state;
        }
        // A car leaves the road it came from only through the junction.
        const bool crossed = now.from != track->from;
        const bool moved = crossed || now.to != track->to || now.distance != track->distance ||
                           now.turnSteps != track->turnSteps;
        if (moved) {
            sample.crossings += crossed ? 1 : 0;
            *track = TrackOf(car, step);
        }
        sum += track->lastMove;
        if (m_measuring) {
            Measure(car, static_cast<std::size_t>(track - m_tracks.data()), moved, crossed,
                    step - track->lastMove);
        }
        ++track;
    }
    m_sumLastMove = sum;
    FindOldestMove();
    if (sample.cars > 0) {
        sample.longestWait = step - m_oldestMove;
        sample.meanWait =
            static_cast<double>(sample.cars * step - sum) / static_cast<double>(sample.cars);
    }
}

void CTrafficMonitor::FindOldestMove() {
    m_oldestMove = 0;
    m_atOldest = 0;
    for (const Track& track : m_tracks) {
        if (m_atOldest == 0 || track.lastMove < m_oldestMove) {
            m_oldestMove = track.lastMove;
            m_atOldest = 0;
        }
        m_atOldest += track.lastMove == m_oldestMove ? 1 : 0;
    }
}

void CTrafficMonitor::CountReasons(const CWorld& world, TrafficSample& sample) const {
    for (const CCar& car : world.m_cars) {
        ++sample.byReason[static_cast<std::size_t>(ReasonOf(world, car))];
    }
}

// Counts the car at the junction it heads for, or for a crossing at the one
// it has just passed through, which its road now starts from.
void CTrafficMonitor::Measure(const CCar& car, std::size_t index, bool moved, bool crossed,
                              int64_t wait) {
    const auto ahead = static_cast<std::size_t>(car.m_to);
    if (QueuesIn(car.m_state)) {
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
    if (m_measuring) {
        m_moved.push_back(0);
    }
    const Track& track = m_tracks.emplace_back(TrackOf(world.m_cars[car], step));
    ++m_byState[StatePlace(track.state)];
    m_sumLastMove += track.lastMove;
    if (m_atOldest > 0 && track.lastMove == m_oldestMove) {
        ++m_atOldest;
    }
}

void CTrafficMonitor::CarRemoved(int car) {
    const Track& track = m_tracks[static_cast<std::size_t>(car)];
    --m_byState[StatePlace(track.state)];
    m_sumLastMove -= track.lastMove;
    if (track.lastMove == m_oldestMove) {
        --m_atOldest;
    }
    m_tracks.erase(m_tracks.begin() + car);
    if (m_measuring) {
        m_moved.erase(m_moved.begin() + car);
    }
}

// The tracks' places are brought up to date while the cars still stand
// where the last count saw them.
void CTrafficMonitor::ChangingByHand(const CWorld& world) {
    if (m_changedByHand) {
        return;
    }
    m_changedByHand = true;
    for (int car = 0; car < world.m_cars.size(); ++car) {
        Track& track = m_tracks[static_cast<std::size_t>(car)];
        const Place place = PlaceOf(world.m_cars[car]);
        track.from = place.from;
        track.to = place.to;
        track.distance = place.distance;
        track.turnSteps = place.turnSteps;
    }
}

std::optional<CTrafficMonitor::CStepHearing> CTrafficMonitor::CarsStepping(int64_t step) {
    m_heardStep = -1;
    if (m_changedByHand || m_measuring) {
        return std::nullopt;
    }
    return CStepHearing(*this, step);
}

void CTrafficMonitor::CarsStepped(CStepHearing hearing) {
    m_heardStep = hearing.m_step;
    m_heardCrossings = hearing.m_crossings;
    m_sumLastMove += hearing.m_sumLastMove;
    m_atOldest -= hearing.m_leftOldest;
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
