#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/car_status.hpp"

namespace velmora {

class CFleet;

// Whether a car in `state` queues for the junction it heads for: behind a
// car, driving up, waiting before the junction or at the stop line.
constexpr bool QueuesIn(int state) {
    return state >= CarState::WaitingBehindCar && state <= CarState::AtStopLine;
}

// The queue on each arm of every junction as the cars stand now:
// queues[j][h], the cars queued for junction j that arrive heading h.
std::vector<std::array<int32_t, 4>> QueuesNow(const CFleet& cars, std::size_t junctions);

// What the traffic did at each junction, as counts summed over one step or
// over many. Each car counts at the junction it heads for (its road's end):
// - a car queues there while it is in states 1 to 4 (behind a car, driving
//   up, waiting before the junction, at the stop line), under the heading
//   it arrives on (queue[j][Heading::North] counts northbound cars);
// - `waited` sums, over the queued cars, the steps each has stood still up
//   to the step counted (0 for a car that moved in it): divided by the cars
//   queued it is the mean wait of the queue;
// - a car that has moved since it joined stops there when it has stood
//   for kStopSteps steps in a row: the automaton stands one step at every
//   change of state, and that pause is no stop;
// - a crossing counts at the junction a car passes through onto its next road.
// `steps` is how many steps the sums cover.
struct JunctionCounts {
    static constexpr int64_t kStopSteps = 2;

    std::vector<std::array<int64_t, 4>> queue;
    std::vector<int64_t> waited;
    std::vector<int64_t> stops;
    std::vector<int64_t> crossings;
    int64_t steps = 0;

    std::size_t Junctions() const { return queue.size(); }
    // Zero counts for `junctions` junctions.
    void Reset(std::size_t junctions);
    // Adds the counts of `other`, growing to its junctions.
    void Add(const JunctionCounts& other);
    std::size_t Bytes() const;
};

// One junction's measures, or the whole city's, indexed as kMeasureTable:
// queues in cars and the wait in steps, as means per step over more than one
// step; stops and crossings summed over the steps.
using MeasureValues = std::array<double, JunctionMeasure::Count>;

// Whether measure `measure` over `steps` steps is a whole number: stops and
// crossings always are, the queues in a single step.
bool IsWholeMeasure(int measure, int64_t steps);

MeasureValues JunctionValues(const JunctionCounts& counts, std::size_t junction);
MeasureValues CityValues(const JunctionCounts& counts);

} // namespace velmora
