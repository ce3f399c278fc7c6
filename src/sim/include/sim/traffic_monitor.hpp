#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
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
// A world that the monitor listens to (CWorld::SetListener) tells it of each
// car as it steps it, and the count of the step is then made of running
// totals: no walk over every car follows the step. A car changed by hand
// between steps (an edit, a command) is not heard of, so the session says so
// first (ChangingByHand) and the next count compares every car with how it
// was last seen, as a monitor that listens to nothing always does.
class CTrafficMonitor {
  public:
    // Where a car stands and what it does, as a step's count compares them.
    struct Place {
        int32_t from;
        int32_t to;
        int32_t distance;
        int32_t turnSteps;
        int32_t state;
    };
    static Place PlaceOf(const CCar& car) {
        return {car.m_from, car.m_to, car.m_distance, car.m_turnSteps, car.m_state};
    }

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

    class CStepHearing;
    // From the world that the monitor listens to: the cars of step `step`
    // are about to take their turns; nothing when it cannot hear them (cars
    // changed by hand). The world tells the hearing of each car, then hands
    // it back with CarsStepped.
    std::optional<CStepHearing> CarsStepping(int64_t step);
    void CarsStepped(CStepHearing hearing);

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
        return sizeof(*this) + m_tracks.capacity() * sizeof(Track) + m_moved.capacity() +
               m_step.Bytes() + m_run.Bytes();
    }

  private:
    struct Track {
        int32_t from;
        int32_t to;
        int32_t distance;
        int32_t turnSteps;
        int32_t state;    // as last counted
        int64_t lastMove; // the step after which the car was last seen to move
    };
    static Track TrackOf(const CCar& car, int64_t step);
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

    // Each car as last seen; the places only as of the last count that
    // compared every car, or of ChangingByHand.
    std::vector<Track> m_tracks;
    // The cars in each state as last counted; it changes only when a car
    // changes state, so a step costs no tally of every car.
    std::array<int64_t, CarState::Count + 1> m_byState{};
    // The sum of the cars' lastMove, the oldest of them and how many cars
    // share it (0: to be found again).
    int64_t m_sumLastMove = 0;
    int64_t m_oldestMove = 0;
    int64_t m_atOldest = 0;
    // Heard from the world: the step its cars took, and its crossings.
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

// What the cars of one step tell the monitor as the world runs them. It is a
// value of its own while the step runs, so that its running totals stay in
// registers across the cars' automata rather than in the monitor's memory.
class CTrafficMonitor::CStepHearing {
  public:
    // What a step may change of where a car stands: its road's start, and
    // its way along the road or through the junction in one number.
    struct Before {
        int32_t from;
        uint64_t way;
    };
    static uint64_t WayOf(const CCar& car) {
        return static_cast<uint64_t>(static_cast<uint32_t>(car.m_turnSteps)) << 32 |
               static_cast<uint32_t>(car.m_distance);
    }
    static Before BeforeOf(const CCar& car) { return {car.m_from, WayOf(car)}; }

    // Car `car` took its turn, having stood at `before`.
    void CarStepped(int car, const Before& before, const CCar& now) {
        Track& track = m_tracks[car];
        if (now.m_state != track.state) {
            --(*m_byState)[StatePlace(track.state)];
            ++(*m_byState)[StatePlace(now.m_state)];
            track.state = now.m_state;
        }
        // Which cars move in a step is hard to foresee, so this decides by
        // arithmetic: a branch per car cost more than the rest.
        const bool crossed = now.m_from != before.from;
        // A step changes a car's m_to only as it leaves m_from.
        const bool moved = crossed | (WayOf(now) != before.way);
        const auto move = static_cast<int64_t>(moved);
        const int64_t since = m_step - track.lastMove;
        m_crossings += static_cast<int64_t>(crossed);
        m_sumLastMove += move * since;
        m_leftOldest += move & static_cast<int64_t>(track.lastMove == m_oldestMove);
        track.lastMove += move * since;
    }

  private:
    friend class CTrafficMonitor;
    CStepHearing(CTrafficMonitor& monitor, int64_t step)
        : m_tracks(monitor.m_tracks.data()), m_byState(&monitor.m_byState), m_step(step),
          m_oldestMove(monitor.m_oldestMove) {}

    Track* m_tracks;
    std::array<int64_t, CarState::Count + 1>* m_byState;
    int64_t m_step;
    int64_t m_oldestMove;
    int64_t m_crossings = 0;
    int64_t m_sumLastMove = 0; // added to the monitor's
    int64_t m_leftOldest = 0;  // cars that moved off the oldest lastMove
};

} // namespace velmora
