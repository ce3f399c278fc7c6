#include "sim/traffic_monitor.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "sim/directions.hpp"
#include "sim/grid_city.hpp"
#include "sim/spawner.hpp"
#include "world_fixture.hpp"

namespace velmora {
namespace {

// A car's m_from changes when it passes on to its next road, so comparing this list before and
// after a step finds the crossings.
std::vector<int32_t> FromJunctions(const CWorld& world) {
    std::vector<int32_t> from;
    for (const CCar& car : world.m_cars) {
        from.push_back(car.m_from);
    }
    return from;
}

// A crowded grid: cars queue, wait at lights, cross junctions and stand. Each
// sample agrees with what the cars themselves and their explanations show,
// and a monitor that leaves the reasons out counts all the rest alike.
TEST(TrafficMonitor, CountsStatesReasonsAndCrossingsOfEachStep) {
    CWorld world;
    world.m_junctions = GridCity{4, 3}.Build();
    world.CreateInitialFleet();
    CSpawner spawner(60);
    CTrafficMonitor monitor(world);
    CTrafficMonitor withoutReasons(world, 0, /*countReasons=*/false);
    int64_t carSteps = 0;
    int64_t crossings = 0;
    std::vector<Explanation> explanations;
    for (int step = 1; step <= 300; ++step) {
        // Both monitors hear of the new cars with step - 1, the last step done, so that a car that
        // fails to move in its first step has waited one step.
        const int before = world.m_cars.size();
        spawner.BeforeStep(world, step - 1);
        for (int car = before; car < world.m_cars.size(); ++car) {
            monitor.CarAdded(world, car, step - 1);
            withoutReasons.CarAdded(world, car, step - 1);
        }
        // Taken after spawning, so both lists have the same length and index i means the same car
        // in each; no car is removed in this loop.
        const std::vector<int32_t> fromBefore = FromJunctions(world);
        world.Step();
        const TrafficSample sample = monitor.CountStep(world, step);
        const TrafficSample reasonless = withoutReasons.CountStep(world, step);
        ASSERT_EQ(reasonless.byReason, TrafficSample{}.byReason) << "step " << step;
        // Everything in the sample but byReason, gathered in a tuple so that one comparison covers
        // all of it.
        const auto rest = [](const TrafficSample& s) {
            return std::tuple(s.step, s.cars, s.byState, s.otherStates, s.meanWait, s.longestWait,
                              s.crossings);
        };
        ASSERT_EQ(rest(reasonless), rest(sample)) << "step " << step;

        TrafficSample expected;
        const std::vector<int32_t> fromAfter = FromJunctions(world);
        // The explanations are read after the step, from the same state of the world that the
        // monitor has just counted.
        ExplainAll(world, explanations);
        for (int i = 0; i < world.m_cars.size(); ++i) {
            ++expected.byState[static_cast<std::size_t>(world.m_cars[i].m_state)];
            ++expected.byReason[static_cast<std::size_t>(explanations[i].reason)];
            expected.crossings += fromAfter[i] != fromBefore[i] ? 1 : 0;
        }
        ASSERT_EQ(sample.step, step);
        ASSERT_EQ(sample.cars, world.m_cars.size()) << "step " << step;
        ASSERT_EQ(sample.byState, expected.byState) << "step " << step;
        ASSERT_EQ(sample.byReason, expected.byReason) << "step " << step;
        ASSERT_EQ(sample.crossings, expected.crossings) << "step " << step;
        ASSERT_LE(sample.meanWait, static_cast<double>(sample.longestWait)) << "step " << step;
        carSteps += sample.cars;
        crossings += sample.crossings;
    }
    // Without a single crossing the comparisons above would hold trivially, as 0 equals 0 in every
    // step.
    EXPECT_GT(crossings, 0);
    EXPECT_GT(monitor.CarSteps(), 0);
    EXPECT_EQ(monitor.CarSteps(), carSteps);
}

// The cross's junction 0 kept yellow for North-South: a car coming from
// junction 3 drives up to the stop line and stands there for good.
void HoldAtRedLight(CWorld& world) {
    BuildCross(world);
    // With manual lights the steps leave the phase alone; otherwise it would move on and let the
    // car go.
    world.SetManualLights(true);
    world.m_junctions[0].phase = LightPhase::YellowNorthSouth;
    AddCarOnEdge(world, 3, 0, 100);
}

TEST(TrafficMonitor, ACarStandingAtARedLightWaitsLongerEveryStepUntilItIsStalled) {
    CWorld world;
    HoldAtRedLight(world);
    CTrafficMonitor monitor(world);
    int64_t lastMove = 0;
    int32_t distance = world.m_cars[0].m_distance;
    TrafficSample sample;
    for (int step = 1; step <= 300; ++step) {
        world.Step();
        sample = monitor.CountStep(world, step);
        // The test finds the last move from the distance alone, without asking the monitor. A car
        // that last moved in step 40, say, must show a wait of 260 at step 300.
        if (world.m_cars[0].m_distance != distance) {
            distance = world.m_cars[0].m_distance;
            lastMove = step;
        }
    }
    ASSERT_GT(lastMove, 0);
    EXPECT_EQ(sample.longestWait, 300 - lastMove);
    // With a single car the mean wait and the longest wait are the same number.
    EXPECT_EQ(sample.meanWait, static_cast<double>(300 - lastMove));
    EXPECT_EQ(sample.byReason[static_cast<std::size_t>(Reason::kRedLight)], 1);
    EXPECT_EQ(sample.crossings, 0);
    EXPECT_EQ(monitor.StalledCars(300), 1);
    // The stall is worked out for the step passed in, so an earlier one can be asked about: one
    // step short of kStalledSteps after the last move the car does not count yet.
    EXPECT_EQ(monitor.StalledCars(lastMove + CTrafficMonitor::kStalledSteps - 1), 0);
}

TEST(TrafficMonitor, FollowsTheRightCarsWhenCarsComeAndGo) {
    CWorld world;
    HoldAtRedLight(world);
    CTrafficMonitor monitor(world);
    for (int step = 1; step <= 250; ++step) {
        world.Step();
        monitor.CountStep(world, step);
    }
    ASSERT_EQ(monitor.StalledCars(250), 1);
    // A new car behind the standing one, then the standing car's removal: the
    // one left is the new car, which has just started.
    ASSERT_TRUE(world.AddCar(1));
    monitor.CarAdded(world, 1, 250);
    // The answer is the index of a car, not a length of time: car 0 has stood for long, car 1 is
    // new.
    EXPECT_EQ(monitor.LongestWaiting(), 0);
    world.RemoveCar(0);
    // Removal turns car 1 into car 0 in the world, and the monitor has to follow before the next
    // count. If it kept the old record, the new car would appear stalled at once.
    monitor.CarRemoved(0);
    world.Step();
    const TrafficSample sample = monitor.CountStep(world, 251);
    EXPECT_EQ(monitor.StalledCars(251), 0);
    EXPECT_EQ(sample.longestWait, 0);
    EXPECT_EQ(monitor.LongestWaiting(), 0);
    // Only the monitor is told this time, to empty its record; with no car left it answers -1. The
    // world still holds the car, so no step may be counted after this.
    monitor.CarRemoved(0);
    EXPECT_EQ(monitor.LongestWaiting(), -1);
}

auto Counted(const TrafficSample& s) {
    return std::tuple(s.step, s.cars, s.byState, s.otherStates, s.byReason, s.meanWait,
                      s.longestWait, s.crossings);
}

// A monitor that the world tells of each car as it steps counts exactly as
// one that compares every car after the step: while cars come and go, and
// when cars are moved by hand between steps.
TEST(TrafficMonitor, HearingTheCarsCountsAsComparingThem) {
    CWorld world;
    world.m_junctions = GridCity{5, 4}.Build();
    world.CreateInitialFleet();
    CSpawner spawner(80);
    CTrafficMonitor heard(world, 0, /*countReasons=*/false);
    CTrafficMonitor compared(world, 0, /*countReasons=*/false);
    world.SetListener(&heard);
    for (int step = 1; step <= 1500; ++step) {
        const int before = world.m_cars.size();
        spawner.BeforeStep(world, step - 1);
        for (int car = before; car < world.m_cars.size(); ++car) {
            heard.CarAdded(world, car, step - 1);
            compared.CarAdded(world, car, step - 1);
        }
        if (step % 400 == 0) {
            for (const int car : {3, 0}) {
                world.RemoveCar(car);
                heard.CarRemoved(car);
                compared.CarRemoved(car);
            }
        }
        if (step % 250 == 0) {
            // Two cars pushed back along their roads, once each.
            heard.ChangingByHand(world);
            for (const int car : {1, 5}) {
                CCar& pushed = world.m_cars[car];
                pushed.m_distance = std::max(0, pushed.m_distance - 7);
                heard.ChangingByHand(world);
            }
            world.m_cars.Reindex();
        }
        world.Step();
        const TrafficSample sample = heard.CountStep(world, step);
        ASSERT_EQ(Counted(sample), Counted(compared.CountStep(world, step))) << "step " << step;
        ASSERT_EQ(heard.LongestWaiting(), compared.LongestWaiting()) << "step " << step;
        ASSERT_EQ(heard.StalledCars(step), compared.StalledCars(step)) << "step " << step;
    }
}

// A continued run numbers its steps on from the saved one.
TEST(TrafficMonitor, CountsWaitsFromTheStepItStartsAt) {
    CWorld world;
    HoldAtRedLight(world);
    for (int step = 1; step <= 100; ++step) {
        world.Step();
    }
    CTrafficMonitor monitor(world, 100);
    world.Step();
    // The car already stood before the monitor began, but only step 101 counts: 101 - 100 = 1. A
    // start at 0 would give 101.
    EXPECT_EQ(monitor.CountStep(world, 101).longestWait, 1);
}

} // namespace
} // namespace velmora
