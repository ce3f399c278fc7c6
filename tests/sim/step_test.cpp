/*
 * Checks how one world step switches the lights and moves the cars. The light tests run worlds of
 * unconnected junctions and note when each phase changes, which shows how a counter carried from
 * step to step shares out the switching. The car test shows that cars move one after another in
 * fleet order, each seeing the places already changed in that step.
 */
#include <gtest/gtest.h>

#include <map>

#include "world_fixture.hpp"

namespace velmora {

namespace {

// For every junction, the steps (counted from 1) at which its phase changed.
std::map<int, std::vector<int>> PhaseChanges(int junctions, int steps) {
    CWorld world;
    BuildIsolated(world, junctions);
    std::map<int, std::vector<int>> changes;
    for (int step = 1; step <= steps; ++step) {
        std::vector<int> before;
        for (const Junction& j : world.m_junctions) {
            before.push_back(j.phase);
        }
        world.Step();
        for (int j = 0; j < junctions; ++j) {
            if (world.m_junctions[j].phase != before[j]) {
                changes[j].push_back(step);
            }
        }
    }
    return changes;
}

} // namespace

TEST(Step, SevenJunctionsSwitchInTurnOnceEveryThirtySteps) {
    const auto changes = PhaseChanges(7, 60);
    // The junctions are visited in order, seven a step, and each 30th visit switches one. Visit 30
    // = 4 * 7 + 2 is the second of step 5, junction 1; visit 60 = 8 * 7 + 4 is the fourth of step
    // 9, junction 3.
    const std::map<int, std::vector<int>> expected = {
        {1, {5, 35}},  {3, {9, 39}},  {5, {13, 43}}, {0, {18, 48}},
        {2, {22, 52}}, {4, {26, 56}}, {6, {30, 60}},
    };
    EXPECT_EQ(changes, expected);
}

TEST(Step, EveryLightCyclesWhateverTheJunctionCount) {
    // Counts sharing a factor with 30 would freeze most lights; every junction
    // must still switch once every 30 steps.
    for (int junctions : {1, 2, 9, 10, 12, 15, 16, 30}) {
        const auto changes = PhaseChanges(junctions, 300);
        ASSERT_EQ(static_cast<int>(changes.size()), junctions) << junctions;
        for (const auto& [junction, steps] : changes) {
            ASSERT_EQ(steps.size(), 10u) << junctions << " junctions, junction " << junction;
            for (std::size_t i = 1; i < steps.size(); ++i) {
                EXPECT_EQ(steps[i] - steps[i - 1], 30) << junctions << " junctions";
            }
        }
    }
}

TEST(Step, VisitsPerStepShareNoFactorWithThirty) {
    // The result is the first number from the junction count upwards that 2, 3 and 5 do not
    // divide: 32 passes over 33, 34, 35 and 36 to reach 37.
    const std::pair<int, int> cases[] = {{0, 0},   {1, 1},   {7, 7},   {9, 11},
                                         {12, 13}, {13, 13}, {30, 31}, {32, 37}};
    for (auto [junctions, visits] : cases) {
        EXPECT_EQ(LightVisitsPerStep(junctions), visits) << junctions;
    }
}

TEST(Step, WithoutJunctionsTheCounterStays) {
    CWorld world;
    world.Step();
    EXPECT_EQ(world.LightCounter(), 0);
}

TEST(Step, TheCounterCarriesOverBetweenSteps) {
    CWorld world;
    BuildIsolated(world, 7);
    world.Step();
    world.Step();
    EXPECT_EQ(world.LightCounter(), 14);
    for (int i = 0; i < 3; ++i) {
        world.Step();
    }
    // Five steps of seven visits make 35, and the counter wraps at 30, leaving 5.
    EXPECT_EQ(world.LightCounter(), 5);
}

TEST(Step, CarsMovedEarlierInAStepAreSeenAtTheirNewPlace) {
    CWorld world;
    BuildCross(world);
    // Car 0 drives 3 pixels first; car 1 then finds it exactly 40 ahead.
    AddCarOnEdge(world, 3, 0, 57);
    AddCarOnEdge(world, 3, 0, 20);
    world.Step();
    EXPECT_EQ(world.m_cars[0].m_distance, 60);
    // A gap of exactly 40 still leaves the road free, so the car stays in state 0 and drives its 3
    // pixels.
    EXPECT_EQ(world.m_cars[1].m_state, 0);
    EXPECT_EQ(world.m_cars[1].m_distance, 23);
    // Reversed fleet order: the car behind moves first and sees it 37 ahead.
    CWorld reversed;
    BuildCross(reversed);
    AddCarOnEdge(reversed, 3, 0, 20);
    AddCarOnEdge(reversed, 3, 0, 57);
    reversed.Step();
    EXPECT_EQ(reversed.m_cars[0].m_state, 1);
}

} // namespace velmora
