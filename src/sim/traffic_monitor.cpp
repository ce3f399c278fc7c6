/*
 * Turns each simulated step into a traffic sample: crossings, waits, states and, if asked,
 * reasons. It keeps the state, place and last move of each car in parallel arrays indexed like the
 * fleet, so cars added and removed must be reported. A step bracketed by CarsStepping and
 * CarsStepped is counted from running totals; otherwise CountStep compares each car with its
 * remembered place. Changes by hand and junction measuring force the comparison.
 */
#include "sim/traffic_monitor.hpp"

#include <algorithm>
#include <utility>

#include "sim/world.hpp"

namespace velmora {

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
    // Running totals serve only if the cars reported this very step and nobody changed them by
    // hand since the last count.
    if (m_heardStep == step && !m_changedByHand) {
        CountHeard(sample);
    } else {
        // Junction counts are gathered on this path alone; CarsStepping declines to listen while
        // measuring, so such steps arrive here.
        if (m_measuring) {
            m_step.Reset(world.m_junctions.size());
            m_step.steps = 1;
        }
        CountByComparing(world, sample);
        if (m_measuring) {
            m_run.Add(m_step);
        }
    }
    // Clears both marks, so that a report or a change by hand affects one count only.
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
    // The last car that shared the oldest move has moved or left, so the minimum must be searched
    // again; until then no scan is needed.
    if (m_atOldest <= 0) {
        FindOldestMove();
    }
    sample.longestWait = step - m_oldestMove;
    // Three cars at step 10 with last moves 10, 8 and 6 give 30 - 24 = 6 steps of waiting, a mean
    // of 2, with 4 the longest.
    sample.meanWait =
        static_cast<double>(sample.cars * step - m_sumLastMove) / static_cast<double>(sample.cars);
}

void CTrafficMonitor::CountByComparing(const CWorld& world, TrafficSample& sample) {
    const int64_t step = sample.step;
    int64_t sum = 0;
    for (std::size_t i = 0; i < m_places.size(); ++i) {
        const CCar& car = world.m_cars[static_cast<int>(i)];
        Place& place = m_places[i];
        const Place now = PlaceOf(car);
        if (car.m_state != m_states[i]) {
            --m_byState[StatePlace(m_states[i])];
            ++m_byState[StatePlace(car.m_state)];
            m_states[i] = car.m_state;
        }
        // A car leaves the road it came from only through the junction.
        const bool crossed = now.from != place.from;
        const bool moved = crossed || now.to != place.to || now.distance != place.distance ||
                           now.turnSteps != place.turnSteps;
        if (moved) {
            sample.crossings += crossed ? 1 : 0;
            place = now;
            // Set before the wait is computed below, so a car that moved in this step waits 0.
            m_lastMove[i] = step;
        }
        sum += m_lastMove[i];
        if (m_measuring) {
            Measure(car, i, moved, crossed, step - m_lastMove[i]);
        }
    }
    // Replaces the running totals with fresh ones, which later heard steps build on.
    m_sumLastMove = sum;
    FindOldestMove();
    if (sample.cars > 0) {
        sample.longestWait = step - m_oldestMove;
        sample.meanWait =
            static_cast<double>(sample.cars * step - sum) / static_cast<double>(sample.cars);
    }
}

// Finds the earliest last move and how many cars share it in one pass: 7, 5, 9, 5 gives 5 and a
// count of 2. A zero count marks the first car; without cars both stay 0.
void CTrafficMonitor::FindOldestMove() {
    m_oldestMove = 0;
    m_atOldest = 0;
    for (const int64_t lastMove : m_lastMove) {
        if (m_atOldest == 0 || lastMove < m_oldestMove) {
            m_oldestMove = lastMove;
            m_atOldest = 0;
        }
        m_atOldest += lastMove == m_oldestMove ? 1 : 0;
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
    // Equality counts a standing car once, in the step its wait reaches the threshold, not again
    // in later ones. A car that has not moved since it joined makes no stop.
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
    // The entries go to the back of the arrays, so the new car must be the last in the fleet.
    // Joining counts as its last move, so its wait starts at 0.
    const CCar& joined = world.m_cars[car];
    m_places.push_back(PlaceOf(joined));
    m_states.push_back(joined.m_state);
    m_lastMove.push_back(step);
    ++m_byState[StatePlace(joined.m_state)];
    m_sumLastMove += step;
    if (m_atOldest > 0 && step == m_oldestMove) {
        ++m_atOldest;
    }
}

void CTrafficMonitor::CarRemoved(int car) {
    const auto index = static_cast<std::size_t>(car);
    // The totals are corrected first, because they read the entries erased below. Erasing moves
    // the later cars down one index in all the arrays.
    --m_byState[StatePlace(m_states[index])];
    m_sumLastMove -= m_lastMove[index];
    if (m_lastMove[index] == m_oldestMove) {
        --m_atOldest;
    }
    m_places.erase(m_places.begin() + car);
    m_states.erase(m_states.begin() + car);
    m_lastMove.erase(m_lastMove.begin() + car);
    if (m_measuring) {
        m_moved.erase(m_moved.begin() + car);
    }
}

// The places are brought up to date while the cars still stand where the
// last count saw them.
void CTrafficMonitor::ChangingByHand(const CWorld& world) {
    // Only the first change since the last count takes the places; a later call would record cars
    // already altered and hide that change from the comparison.
    if (m_changedByHand) {
        return;
    }
    m_changedByHand = true;
    for (int car = 0; car < world.m_cars.size(); ++car) {
        m_places[static_cast<std::size_t>(car)] = PlaceOf(world.m_cars[car]);
    }
}

// Returns whether the cars should report their moves in this step. Any earlier result is discarded
// even when the answer is no.
bool CTrafficMonitor::CarsStepping(int64_t step) {
    m_heardStep = -1;
    if (m_changedByHand || m_measuring) {
        return false;
    }
    m_hearing = step;
    m_heardCrossings = 0;
    return true;
}

void CTrafficMonitor::CarsStepped() {
    // The step becomes valid only here, so one that breaks off midway leaves m_heardStep at -1 and
    // is counted by comparing.
    m_heardStep = std::exchange(m_hearing, -1);
}

int64_t CTrafficMonitor::StalledCars(int64_t step) const {
    return std::count_if(m_lastMove.begin(), m_lastMove.end(),
                         [step](int64_t lastMove) { return step - lastMove >= kStalledSteps; });
}

// Of cars waiting equally long the lowest index wins; an empty fleet gives -1.
int CTrafficMonitor::LongestWaiting() const {
    const auto first = std::min_element(m_lastMove.begin(), m_lastMove.end());
    return first == m_lastMove.end() ? -1 : static_cast<int>(first - m_lastMove.begin());
}

} // namespace velmora
