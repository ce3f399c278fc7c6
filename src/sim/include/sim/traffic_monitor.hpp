#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/car.hpp"
#include "sim/directions.hpp"
#include "sim/explanation.hpp"
#include "sim/junction_measures.hpp"

namespace velmora {

class CWorld;

// The traffic after one step, as plain numbers for tables, series and charts.
struct TrafficSample {
    int64_t step = 0;
    int64_t cars = 0;
    std::array<int64_t, CarState::Count> byState{}; // cars in each automaton state
    int64_t otherStates = 0;                        // cars in a state outside them
    // Indexed by Reason; zeros from a monitor that does not count reasons.
    std::array<int64_t, kReasonCount> byReason{};
    // Each car waits the steps it has stood still until now (0 for a car that
    // moved in this step); the mean over all cars and the longest of them.
    double meanWait = 0;
    int64_t longestWait = 0;
    int64_t crossings = 0; // cars that went through a junction onto their next road
};

// Follows every car from step to step: how long it has stood still, which cars
// crossed a junction, how many car-steps ran. It only reads the world and
// writes nothing, so that the runner's summaries and series, the Python module
// and a live view share one count. It must hear of every car added or removed
// between steps.
//
// A world that the monitor listens to (CWorld::SetListener) lets its cars
// tell the monitor, as they step, which of them move, cross a junction or
// change state; the count of the step is then made of running totals, and a
// car that stands costs nothing. A car changed by hand between steps (an
// edit, a command) is not heard of, so the session says so first
// (ChangingByHand) and the next count compares every car with how it was
// last seen, as a monitor that listens to nothing always does.
class CTrafficMonitor {
  public:
    // A car that has not moved for this many steps counts as stalled.
    static constexpr int64_t kStalledSteps = 200;

    // Follows the world's cars from step `step`, the one it stands after.
    // Finding each car's reason costs about as much as the rest of the count,
    // so a monitor whose samples' reasons nobody reads can leave them out.
    // Only a monitor made to measure junctions counts their queues, waits,
    // stops and crossings (see JunctionCounts): most runs never read them.
    // It looks at every car after each step, never hearing them.
    explicit CTrafficMonitor(const CWorld& world, int64_t step = 0, bool countReasons = true,
                             bool measureJunctions = false);

    // After step `step`, the one after the last counted; returns the sample of that step.
    TrafficSample CountStep(const CWorld& world, int64_t step);
    // Car number `car` joined after step `step`.
    void CarAdded(const CWorld& world, int car, int64_t step);
    void CarRemoved(int car);
    // Cars are about to change outside a step, in `world` as it stands.
    void ChangingByHand(const CWorld& world);

    // From the world that the monitor listens to: whether it hears the cars
    // of step `step` as they take their turns (not after cars were changed
    // by hand). Then the cars tell it of themselves, and the world says when
    // they are done.
    bool CarsStepping(int64_t step);
    void CarsStepped();
    // Heard during a step: car `car` moved, maybe more than once; it moved
    // through its junction onto the next road; its state changed.
    void CarMoved(int car) {
        const auto index = static_cast<std::size_t>(car);
        const int64_t last = m_lastMove[index];
        m_sumLastMove += m_hearing - last;
        m_atOldest -= last == m_oldestMove ? 1 : 0;
        m_lastMove[index] = m_hearing;
    }
    void CarCrossed(int car) {
        ++m_heardCrossings;
        CarMoved(car);
    }
    void CarChangedState(int car, int32_t from, int32_t to) {
        --m_byState[StatePlace(from)];
        ++m_byState[StatePlace(to)];
        m_states[static_cast<std::size_t>(car)] = to;
    }

    // Cars that have not moved for kStalledSteps steps up to step `step`.
    int64_t StalledCars(int64_t step) const;
    // The car that has stood still longest, the lowest number among equals;
    // -1 without cars.
    int LongestWaiting() const;
    int64_t CarSteps() const { return m_carSteps; }
    bool CountsReasons() const { return m_countReasons; }
    bool MeasuresJunctions() const { return m_measuring; }
    // The junctions' counts of the last step counted, and summed over every
    // step counted; nullptr unless the monitor measures junctions.
    const JunctionCounts* StepMeasures() const { return m_measuring ? &m_step : nullptr; }
    const JunctionCounts* RunMeasures() const { return m_measuring ? &m_run : nullptr; }
    // The memory the monitor holds.
    std::size_t Bytes() const {
        return sizeof(*this) + m_places.capacity() * sizeof(Place) +
               m_states.capacity() * sizeof(int32_t) + m_lastMove.capacity() * sizeof(int64_t) +
               m_moved.capacity() + m_step.Bytes() + m_run.Bytes();
    }

  private:
    // Where a car stands, as a count that compares every car compares it.
    struct Place {
        int32_t from;
        int32_t to;
        int32_t distance;
        int32_t turnSteps;
    };
    static Place PlaceOf(const CCar& car) {
        return {car.m_from, car.m_to, car.m_distance, car.m_turnSteps};
    }
    // Where a car in `state` is counted in m_byState: the last place holds
    // the cars in a state outside the automaton's.
    static std::size_t StatePlace(int32_t state) {
        return state >= 0 && state < CarState::Count ? static_cast<std::size_t>(state)
                                                     : std::size_t{CarState::Count};
    }
    // The count of a step heard car by car, and of one that compares every car.
    void CountHeard(TrafficSample& sample);
    void CountByComparing(const CWorld& world, TrafficSample& sample);
    void CountReasons(const CWorld& world, TrafficSample& sample) const;
    void FindOldestMove();
    void Measure(const CCar& car, std::size_t index, bool moved, bool crossed, int64_t wait);

    // Each car as last seen, in arrays of their own so that a heard step
    // goes through only the few bytes it needs of each car. The places are
    // only as of the last count that compared every car, or of
    // ChangingByHand; the states as last counted; lastMove is the step after
    // which the car was last seen to move.
    std::vector<Place> m_places;
    std::vector<int32_t> m_states;
    std::vector<int64_t> m_lastMove;
    // The cars in each state as last counted; it changes only when a car
    // changes state, so a step costs no tally of every car.
    std::array<int64_t, CarState::Count + 1> m_byState{};
    // The sum of the cars' lastMove, the oldest of them and how many cars
    // share it (0: to be found again).
    int64_t m_sumLastMove = 0;
    int64_t m_oldestMove = 0;
    int64_t m_atOldest = 0;
    // Heard from the world: the step its cars are taking, the one they took,
    // and its crossings.
    int64_t m_hearing = -1;
    int64_t m_heardStep = -1;
    int64_t m_heardCrossings = 0;
    // Cars changed by hand since the last count.
    bool m_changedByHand = false;
    int64_t m_carSteps = 0;
    bool m_countReasons = true;
    bool m_measuring = false;
    // While measuring: whether each car has moved since it joined, so that
    // only a car standing after it moved makes a stop.
    std::vector<uint8_t> m_moved;
    JunctionCounts m_step;
    JunctionCounts m_run;
};

} // namespace velmora
