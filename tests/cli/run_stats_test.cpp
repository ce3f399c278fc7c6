#include <gtest/gtest.h>

#include <sstream>

#include "cli/run_stats.hpp"
#include "sim/world.hpp"
#include "test_world.hpp"

namespace velmora::cli {

namespace {

// Each added car is followed from where it joined: cars on different
// junctions that never move all count as standing.
TEST(RunStats, FollowsEachAddedCarFromWhereItJoined) {
    CWorld world;
    world.m_junctions = TestCity();
    CRunStats stats(world);
    for (int junction : {0, 4, 8}) {
        ASSERT_TRUE(world.AddCar(junction));
    }
    for (int car = 0; car < world.m_cars.size(); ++car) {
        stats.CarAdded(world, car, 0);
    }
    // The world is not stepped, so no car moves.
    for (int step = 1; step <= CRunStats::kStandingSteps; ++step) {
        stats.CountStep(world, step);
    }
    std::ostringstream out;
    stats.Write(out, world, CRunStats::kStandingSteps, 1.0);
    EXPECT_NE(out.str().find("\ncars that have not moved for the last 200 steps: 3\n"),
              std::string::npos)
        << out.str();
}

} // namespace

} // namespace velmora::cli
