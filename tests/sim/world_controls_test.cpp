/*
 * Steps small worlds built in memory to check two controls of CWorld: the random seed and the
 * manual traffic lights. The light tests write junction phases directly, then step the world and
 * look at phases, light counter and cars. Manual lights must be on before the stepping, or the
 * schedule would move the phases just set.
 */
#include <gtest/gtest.h>

#include "sim/directions.hpp"
#include "world_fixture.hpp"

namespace velmora {
namespace {

TEST(Seed, ANewWorldDrawsFromTheDefaultSeedAndSetSeedRestartsTheGenerator) {
    CWorld fresh;
    EXPECT_EQ(fresh.Seed(), CWorld::kDefaultSeed);
    CRandom reference;
    reference.Seed(32767);
    EXPECT_EQ(fresh.m_random.Next(), reference.Next());

    CWorld seeded;
    // Moves the generator off its start, so that the match below shows a restart and not merely a
    // stored seed.
    seeded.m_random.Next();
    seeded.SetSeed(5);
    reference.Seed(5);
    EXPECT_EQ(seeded.Seed(), 5u);
    EXPECT_EQ(seeded.m_random.Next(), reference.Next());
}

TEST(ManualLights, TheStepLeavesPhasesAndCounterAsTheyAre) {
    CWorld world;
    BuildIsolated(world, 7);
    world.SetManualLights(true);
    world.m_junctions[3].phase = LightPhase::GreenEastWest;
    // Far more than the 30 steps in which the schedule moves junction 3 on below, so a schedule
    // still running would show.
    for (int step = 0; step < 100; ++step) {
        world.Step();
    }
    EXPECT_EQ(world.LightCounter(), 0);
    for (int j = 0; j < 7; ++j) {
        EXPECT_EQ(world.m_junctions[j].phase, j == 3 ? LightPhase::GreenEastWest : 0) << j;
    }
    // Back on the schedule, the lights cycle again from where they stand.
    world.SetManualLights(false);
    for (int step = 0; step < 30; ++step) {
        world.Step();
    }
    EXPECT_EQ(world.m_junctions[3].phase, LightPhase::YellowEastWest);
}

TEST(ManualLights, CarsObeyThePhaseThatIsSet) {
    CWorld world;
    BuildCross(world);
    world.SetManualLights(true);
    // Coming from junction 3 (South of 0) the car drives North.
    world.m_junctions[0].phase = LightPhase::GreenEastWest;
    AddCarOnEdge(world, 3, 0, 100);
    for (int step = 0; step < 100; ++step) {
        world.Step();
    }
    EXPECT_EQ(world.m_cars[0].m_state, CarState::AtStopLine)
        << "a North-bound car waits at East-West green";
    EXPECT_EQ(world.m_cars[0].m_from, 3);
    world.m_junctions[0].phase = LightPhase::GreenNorthSouth;
    for (int step = 0; step < 30; ++step) {
        world.Step();
    }
    EXPECT_EQ(world.m_cars[0].m_from, 0) << "through the junction onto the next road";
}

} // namespace
} // namespace velmora
