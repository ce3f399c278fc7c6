#include "sim/junction_measures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sim/directions.hpp"
#include "sim/spawner.hpp"
#include "sim/traffic_monitor.hpp"
#include "world_fixture.hpp"

namespace velmora {
namespace {

constexpr std::size_t kQueue = JunctionMeasure::Queue;
constexpr std::size_t kNorthbound = JunctionMeasure::QueueNorthbound + Heading::North;
constexpr std::size_t kWait = JunctionMeasure::QueueWait;
constexpr std::size_t kStops = JunctionMeasure::Stops;
constexpr std::size_t kCrossings = JunctionMeasure::Crossings;

// Two junctions over four steps, worked by hand: junction 0 held 3 cars
// northbound and 5 westbound in all, which had waited 16 steps; junction 1
// held 2 eastbound, which had waited 2.
TEST(JunctionMeasures, ValuesAreMeansPerStepAndTotals) {
    JunctionCounts counts;
    counts.Reset(2);
    counts.steps = 4;
    counts.queue[0] = {3, 0, 0, 5};
    counts.waited = {16, 2};
    counts.stops = {4, 1};
    counts.crossings = {7, 0};
    counts.queue[1] = {0, 2, 0, 0};

    const MeasureValues first = JunctionValues(counts, 0);
    EXPECT_EQ(first[kQueue], 2.0); // 8 cars in 4 steps
    EXPECT_EQ(first[kNorthbound], 0.75);
    EXPECT_EQ(first[JunctionMeasure::QueueNorthbound + Heading::West], 1.25);
    EXPECT_EQ(first[kWait], 2.0); // 16 steps over 8 queued cars
    EXPECT_EQ(first[kStops], 4.0);
    EXPECT_EQ(first[kCrossings], 7.0);

    const MeasureValues city = CityValues(counts);
    EXPECT_EQ(city[kQueue], 2.5);                                           // 10 cars in 4 steps
    EXPECT_EQ(city[JunctionMeasure::QueueNorthbound + Heading::East], 0.5); // 2 in 4
    EXPECT_EQ(city[kWait], 1.8);                                            // 18 over 10
    EXPECT_EQ(city[kStops], 5.0);
    EXPECT_EQ(city[kCrossings], 7.0);

    // A junction nobody queued at waits 0, not 0/0.
    counts.Reset(1);
    counts.steps = 3;
    EXPECT_EQ(JunctionValues(counts, 0)[kWait], 0.0);
}

TEST(JunctionMeasures, AddingGrowsToTheJunctionsOfTheOther) {
    JunctionCounts run;
    run.Reset(1);
    JunctionCounts step;
    step.Reset(2);
    step.steps = 1;
    step.queue[1][Heading::South] = 2;
    step.crossings[0] = 1;
    run.Add(step);
    run.Add(step);
    ASSERT_EQ(run.Junctions(), 2u);
    EXPECT_EQ(run.steps, 2);
    EXPECT_EQ(run.queue[1][Heading::South], 4);
    EXPECT_EQ(run.crossings[0], 2);
}

TEST(JunctionMeasures, StopsAndCrossingsAreWholeAndQueuesOnlyInOneStep) {
    for (int measure = 0; measure < JunctionMeasure::Count; ++measure) {
        const bool events =
            measure == JunctionMeasure::Stops || measure == JunctionMeasure::Crossings;
        EXPECT_EQ(IsWholeMeasure(measure, 1), measure != JunctionMeasure::QueueWait) << measure;
        EXPECT_EQ(IsWholeMeasure(measure, 10), events) << measure;
    }
}

// The car of the cross's south arm (junction 3 to 0, northbound) drives up to
// a light kept yellow and stands: it queues northbound at junction 0 (from
// its one-step pause on turning to approach, which is no stop), stops there
// once, and its wait grows; once the light turns green it crosses.
TEST(JunctionMeasures, ACarQueuesStopsAndCrossesAtTheJunctionAhead) {
    CWorld world;
    BuildCross(world);
    world.SetManualLights(true);
    world.m_junctions[0].phase = LightPhase::YellowNorthSouth;
    AddCarOnEdge(world, 3, 0, 100);
    CTrafficMonitor monitor(world, 0, true, /*measureJunctions=*/true);
    int64_t lastMove = 0;
    int32_t distance = world.m_cars[0].m_distance;
    int64_t queuedSteps = 0;
    for (int step = 1; step <= 100; ++step) {
        world.Step();
        monitor.CountStep(world, step);
        if (world.m_cars[0].m_distance != distance) {
            distance = world.m_cars[0].m_distance;
            lastMove = step;
        }
        const int state = world.m_cars[0].m_state;
        const bool queued = state >= CarState::WaitingBehindCar && state <= CarState::AtStopLine;
        queuedSteps += queued ? 1 : 0;
        ASSERT_EQ(JunctionValues(*monitor.StepMeasures(), 0)[kNorthbound], queued ? 1 : 0)
            << "step " << step;
    }
    ASSERT_EQ(world.m_cars[0].m_state, CarState::AtStopLine);
    const MeasureValues now = JunctionValues(*monitor.StepMeasures(), 0);
    EXPECT_EQ(now[kQueue], 1.0);
    EXPECT_EQ(now[kWait], static_cast<double>(100 - lastMove));
    const MeasureValues run = CityValues(*monitor.RunMeasures());
    EXPECT_EQ(run[kQueue], static_cast<double>(queuedSteps) / 100);
    EXPECT_EQ(run[kStops], 1.0);
    EXPECT_EQ(JunctionValues(*monitor.RunMeasures(), 0)[kStops], 1.0);
    EXPECT_EQ(run[kCrossings], 0.0);

    world.m_junctions[0].phase = LightPhase::GreenNorthSouth;
    for (int step = 101; step <= 140 && world.m_cars[0].m_from == 3; ++step) {
        world.Step();
        monitor.CountStep(world, step);
    }
    ASSERT_EQ(world.m_cars[0].m_from, 0);
    EXPECT_EQ(JunctionValues(*monitor.StepMeasures(), 0)[kCrossings], 1.0);
    EXPECT_EQ(JunctionValues(*monitor.RunMeasures(), 0)[kCrossings], 1.0);
    EXPECT_EQ(CityValues(*monitor.RunMeasures())[kCrossings], 1.0);
}

// What each car did in the step, seen from outside the monitor.
struct Seen {
    int32_t from;
    int32_t to;
    int32_t distance;
    int32_t turnSteps;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> SeenCars(const CWorld& world) {
    std::vector<Seen> seen;
    for (const CCar& car : world.m_cars) {
        seen.push_back({car.m_from, car.m_to, car.m_distance, car.m_turnSteps});
    }
    return seen;
}

// A crowded grid, cars joining: every step's measures of every junction are
// what the cars show, the run's are the steps' sums, and measuring changes
// none of the monitor's other counts.
TEST(JunctionMeasures, EveryStepAgreesWithTheCarsOnACrowdedGrid) {
    CWorld world;
    BuildGrid(world, 4, 3);
    world.CreateInitialFleet();
    CSpawner spawner(60);
    CTrafficMonitor measuring(world, 0, true, true);
    CTrafficMonitor plain(world, 0, true, false);
    // Per car: whether it has moved since it joined, and the steps it has stood.
    std::vector<uint8_t> hasMoved(world.m_cars.size(), 0);
    std::vector<int64_t> stood(world.m_cars.size(), 0);
    JunctionCounts sums;
    sums.Reset(world.m_junctions.size());
    int64_t stops = 0;
    for (int step = 1; step <= 300; ++step) {
        const int before = world.m_cars.size();
        spawner.BeforeStep(world, step - 1);
        for (int car = before; car < world.m_cars.size(); ++car) {
            measuring.CarAdded(world, car, step - 1);
            plain.CarAdded(world, car, step - 1);
            hasMoved.push_back(0);
            stood.push_back(0);
        }
        const std::vector<Seen> was = SeenCars(world);
        world.Step();
        const TrafficSample sample = measuring.CountStep(world, step);
        const TrafficSample plainSample = plain.CountStep(world, step);
        ASSERT_EQ(sample.crossings, plainSample.crossings);
        ASSERT_EQ(sample.meanWait, plainSample.meanWait);
        ASSERT_EQ(sample.byReason, plainSample.byReason);

        JunctionCounts expected;
        expected.Reset(world.m_junctions.size());
        expected.steps = 1;
        const std::vector<Seen> now = SeenCars(world);
        for (int i = 0; i < world.m_cars.size(); ++i) {
            const CCar& car = world.m_cars[i];
            const auto k = static_cast<std::size_t>(i);
            const bool moved = !(now[k] == was[k]);
            if (car.m_state >= CarState::WaitingBehindCar && car.m_state <= CarState::AtStopLine) {
                ++expected.queue[static_cast<std::size_t>(car.m_to)]
                                [static_cast<std::size_t>(car.Heading())];
            }
            hasMoved[k] |= moved ? 1 : 0;
            stood[k] = moved ? 0 : stood[k] + 1;
            if (stood[k] == 2 && hasMoved[k] != 0) {
                ++expected.stops[static_cast<std::size_t>(car.m_to)];
            }
            if (now[k].from != was[k].from) {
                ++expected.crossings[static_cast<std::size_t>(car.m_from)];
            }
        }
        const JunctionCounts& counted = *measuring.StepMeasures();
        ASSERT_EQ(counted.queue, expected.queue) << "step " << step;
        // The queues as the cars stand, which Python's queues() reads, are
        // the step's.
        const auto standing = QueuesNow(world.m_cars, world.m_junctions.size());
        ASSERT_EQ(standing.size(), counted.queue.size());
        for (std::size_t j = 0; j < standing.size(); ++j) {
            ASSERT_TRUE(
                std::equal(standing[j].begin(), standing[j].end(), counted.queue[j].begin()))
                << "step " << step << ", junction " << j;
        }
        ASSERT_EQ(counted.stops, expected.stops) << "step " << step;
        ASSERT_EQ(counted.crossings, expected.crossings) << "step " << step;
        ASSERT_EQ(CityValues(counted)[kCrossings], static_cast<double>(sample.crossings));
        sums.Add(counted);
        stops += static_cast<int64_t>(CityValues(counted)[kStops]);
    }
    const JunctionCounts& run = *measuring.RunMeasures();
    EXPECT_EQ(run.steps, 300);
    EXPECT_EQ(run.queue, sums.queue);
    EXPECT_EQ(run.waited, sums.waited);
    EXPECT_EQ(run.crossings, sums.crossings);
    EXPECT_GT(stops, 0);
    EXPECT_GT(CityValues(run)[kQueue], 0);
    EXPECT_GT(CityValues(run)[kWait], 0);
    EXPECT_EQ(plain.StepMeasures(), nullptr);
    EXPECT_EQ(plain.RunMeasures(), nullptr);
}

} // namespace
} // namespace velmora
