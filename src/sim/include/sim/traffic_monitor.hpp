#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/directions.hpp"
#include "sim/explanation.hpp"
#include "sim/junction_measures.hpp"

namespace velmora {

class CCar;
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
class CTrafficMonitor {
  public:
    // A car that has not moved for this many steps counts as stalled.
    static constexpr int64_t kStalledSteps = 200;

    // Follows the world's cars from step `step`, the one it stands after.
    // Finding each car's reason costs about as much as the rest of the count,
    // so a monitor whose samples' reasons nobody reads can leave them out.
    // Only a monitor made to measure junctions counts their queues, waits,
    // stops and crossings (see JunctionCounts): most runs never read them.
    explicit CTrafficMonitor(const CWorld& world, int64_t step = 0, bool countReasons = true,
                             bool measureJunctions = false);

    // After step `step`, the one after the last counted; returns the sample of that step.
    TrafficSample CountStep(const CWorld& world, int64_t step);
    // Car number `car` joined after step `step`.
    void CarAdded(const CWorld& world, int car, int64_t step);
    void CarRemoved(int car);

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
        int64_t lastMove; // the step after which the car was last seen to move
    };
    static Track TrackOf(const CCar& car, int64_t step);
    void Measure(const CCar& car, std::size_t index, bool moved, bool crossed, int64_t wait);

    std::vector<Track> m_tracks;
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
