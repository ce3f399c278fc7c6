#include "results/run_summary.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "sim/traffic_monitor.hpp"
#include "sim/world.hpp"
#include "test_world.hpp"

namespace velmora::cli {

namespace {

std::string SummaryText(const CWorld& world, const CTrafficMonitor& monitor, int64_t steps) {
    std::ostringstream out;
    WriteSummaryText(out, Summarize(world, monitor, steps, 1.0));
    return out.str();
}

// Each added car is followed from where it joined: cars on different
// junctions that never move all count as standing.
TEST(RunStats, FollowsEachAddedCarFromWhereItJoined) {
    CWorld world;
    world.m_junctions = TestCity();
    CTrafficMonitor stats(world);
    for (int junction : {0, 4, 8}) {
        ASSERT_TRUE(world.AddCar(junction));
    }
    for (int car = 0; car < world.m_cars.size(); ++car) {
        stats.CarAdded(world, car, 0);
    }
    // The world is not stepped, so no car moves; it is told that it took the
    // counted steps.
    for (int step = 1; step <= CTrafficMonitor::kStalledSteps; ++step) {
        stats.CountStep(world, step);
    }
    world.RestoreCounters(CTrafficMonitor::kStalledSteps, 0, 1);
    const std::string text = SummaryText(world, stats, CTrafficMonitor::kStalledSteps);
    EXPECT_NE(text.find("\ncars that have not moved for the last 200 steps: 3\n"),
              std::string::npos)
        << text;
}

// The prose names the seed only when a run chose one, so that a summary
// without --seed reads as it always did.
TEST(RunStats, NamesTheSeedOnlyWhenItIsNotTheDefault) {
    const std::pair<uint32_t, bool> cases[] = {{CWorld::kDefaultSeed, false}, {4, true}};
    for (const auto& [seed, named] : cases) {
        CWorld world;
        world.SetSeed(seed);
        const std::string text = SummaryText(world, CTrafficMonitor(world), 0);
        EXPECT_TRUE(text.starts_with("steps: 0\ncars: 0\n")) << text;
        EXPECT_EQ(text.ends_with("\nseed: 4\n"), named) << text;
        EXPECT_EQ(text.find("seed") != std::string::npos, named) << text;
    }
}

} // namespace

} // namespace velmora::cli
