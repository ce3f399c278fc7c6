/*
 * Turns per-junction sums of queues, waiting, stops and crossings into averages and totals.
 * JunctionCounts holds the sums along with the number of steps they cover; JunctionValues and
 * CityValues pour one junction or all of them into Sums, whose Values does the dividing. QueuesNow
 * instead counts the queues of the moment straight from the cars.
 */
#include "sim/junction_measures.hpp"

#include "sim/directions.hpp"
#include "sim/fleet.hpp"

namespace velmora {
namespace {

static_assert(Heading::North == 0 && Heading::West == 3,
              "the queues by heading follow the headings' order");

// Sums of queue, wait, stops and crossings in one place before they become
// values, so that one junction and the whole city are turned into values alike.
struct Sums {
    std::array<int64_t, 4> queue{};
    int64_t waited = 0;
    int64_t stops = 0;
    int64_t crossings = 0;

    void Add(const JunctionCounts& counts, std::size_t j) {
        for (std::size_t h = 0; h < queue.size(); ++h) {
            queue[h] += counts.queue[j][h];
        }
        waited += counts.waited[j];
        stops += counts.stops[j];
        crossings += counts.crossings[j];
    }

    MeasureValues Values(int64_t steps) const {
        MeasureValues values{};
        int64_t queued = 0;
        for (std::size_t h = 0; h < queue.size(); ++h) {
            queued += queue[h];
            // The four queue measures must follow each other in the headings' order, as h counts
            // on from the northbound one.
            values[JunctionMeasure::QueueNorthbound + h] = PerStep(queue[h], steps);
        }
        values[JunctionMeasure::Queue] = PerStep(queued, steps);
        // Both sums run over the same steps, so the step count cancels out: 24 waited over 8
        // queued is 3, however many steps it took.
        values[JunctionMeasure::QueueWait] =
            queued > 0 ? static_cast<double>(waited) / static_cast<double>(queued) : 0;
        values[JunctionMeasure::Stops] = static_cast<double>(stops);
        values[JunctionMeasure::Crossings] = static_cast<double>(crossings);
        return values;
    }

    static double PerStep(int64_t sum, int64_t steps) {
        return steps > 0 ? static_cast<double>(sum) / static_cast<double>(steps) : 0;
    }
};

} // namespace

void JunctionCounts::Reset(std::size_t junctions) {
    queue.assign(junctions, {});
    waited.assign(junctions, 0);
    stops.assign(junctions, 0);
    crossings.assign(junctions, 0);
    steps = 0;
}

void JunctionCounts::Add(const JunctionCounts& other) {
    // A city that gained junctions (an edit) counts them from then on.
    if (other.Junctions() > Junctions()) {
        queue.resize(other.Junctions());
        waited.resize(other.Junctions());
        stops.resize(other.Junctions());
        crossings.resize(other.Junctions());
    }
    // Junctions that only this side knows keep their sums unchanged.
    for (std::size_t j = 0; j < other.Junctions(); ++j) {
        for (std::size_t h = 0; h < queue[j].size(); ++h) {
            queue[j][h] += other.queue[j][h];
        }
        waited[j] += other.waited[j];
        stops[j] += other.stops[j];
        crossings[j] += other.crossings[j];
    }
    steps += other.steps;
}

std::size_t JunctionCounts::Bytes() const {
    return queue.capacity() * sizeof(queue[0]) +
           (waited.capacity() + stops.capacity() + crossings.capacity()) * sizeof(int64_t);
}

// Stops and crossings are plain sums, and over one step a queue is divided by 1. The wait is a
// ratio even then: 5 waited over 2 queued gives 2.5.
bool IsWholeMeasure(int measure, int64_t steps) {
    return measure == JunctionMeasure::Stops || measure == JunctionMeasure::Crossings ||
           (steps == 1 && measure != JunctionMeasure::QueueWait);
}

std::vector<std::array<int32_t, 4>> QueuesNow(const CFleet& cars, std::size_t junctions) {
    std::vector<std::array<int32_t, 4>> queues(junctions);
    for (const CCar& car : cars) {
        if (QueuesIn(car.m_state)) {
            // A queued car's m_to must be a junction number below junctions, since it indexes the
            // list directly.
            ++queues[static_cast<std::size_t>(car.m_to)][static_cast<std::size_t>(car.Heading())];
        }
    }
    return queues;
}

MeasureValues JunctionValues(const JunctionCounts& counts, std::size_t junction) {
    Sums sums;
    sums.Add(counts, junction);
    return sums.Values(counts.steps);
}

MeasureValues CityValues(const JunctionCounts& counts) {
    Sums sums;
    for (std::size_t j = 0; j < counts.Junctions(); ++j) {
        // Summing first weighs the city's wait by queue: 1 waited over 1 queued and 15 over 3 give
        // 16 / 4 = 4, where averaging the two waits, 1 and 5, would give 3.
        sums.Add(counts, j);
    }
    return sums.Values(counts.steps);
}

} // namespace velmora
