/*
 * Checks that Validate finds a world whose parts disagree, and that the release checks end the
 * program on an impossible move. Each broken case starts from the same busy crossing, confirmed
 * consistent, changes it directly and expects a certain message. Many changes bypass the index of
 * cars by road or the edge table, which therefore keep the old values until Reindex is called. The
 * death tests run apart from these, on tiny worlds or a lone junction.
 */
#include <gtest/gtest.h>

#include <functional>

#include "sim/directions.hpp"
#include "world_fixture.hpp"

namespace velmora {

namespace {

// A consistent world: the cross with a car on every approach, stepped until
// some of them hold the centre.
void BuildBusyCross(CWorld& world) {
    BuildCross(world);
    // The order of adding fixes the numbers that the cases below rely on: cars 0 and 1 come from
    // junction 1, cars 2 and 3 from junction 2, and so on up to car 7.
    for (int from = 1; from <= 4; ++from) {
        AddCarOnEdge(world, from, 0, 60);
        AddCarOnEdge(world, from, 0, 120);
    }
    for (int step = 0; step < 15; ++step) {
        world.Step();
    }
}

struct BrokenCase {
    const char* name;
    // Changes the world in place, after the steps are done, so nothing gets a chance to correct it
    // before Validate looks.
    std::function<void(CWorld&)> breakIt;
    const char* expected; // the start of Validate's answer
};

class ValidateTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(ValidateTest, NamesTheFirstInconsistency) {
    CWorld world;
    BuildBusyCross(world);
    // Makes sure that the message found below comes from the change and not from the setup.
    ASSERT_EQ(world.Validate(), "");
    GetParam().breakIt(world);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix. It lets a case leave out the part of the message that depends on where the cars
    // have got to.
    EXPECT_EQ(world.Validate().rfind(GetParam().expected, 0), 0u) << world.Validate();
}

const BrokenCase kBrokenCases[] = {
    {"CarOffTheRoadGraph",
     [](CWorld& w) {
         // Junctions 1 and 2 are both outer ends of the cross, with no road between them. The
         // index is now wrong as well, but the missing road has to be named first.
         w.m_cars[0].m_from = 1;
         w.m_cars[0].m_to = 2;
     },
     "car 0 stands on no road: from 1 to 2"},
    {"CarOnAJunctionThatDoesNotExist",
     [](CWorld& w) {
         w.m_cars[2].m_from = 2;
         w.m_cars[2].m_to = 17;
     },
     "car 2 stands on no road: from 2 to 17"},
    {"CounterThatNoCarHolds", [](CWorld& w) { w.m_junctions[0].rightCount[Heading::West] = 1; },
     "junction 0 counts 1 cars going right from heading West, 0 hold it that way"},
    {"CarHoldingNoCounter",
     [](CWorld& w) {
         // Clears the counters while the cars keep their holds, the reverse of the case before,
         // where a counter was raised with no car behind it.
         for (Junction& j : w.m_junctions) {
             j.leftCount = j.rightCount = j.straightCount = {};
         }
     },
     "junction 0 counts 0 cars going"},
    {"HeldJunctionThatDoesNotExist",
     [](CWorld& w) {
         w.m_cars[0].m_state = CarState::Approaching;
         w.m_cars[0].m_heldJunction = 99;
     },
     "car 0 holds junction 99, which does not exist"},
    {"StepAtTheEndOfTheCount", [](CWorld& w) { w.RestoreCounters(CWorld::kLastStep + 1, 0, 1); },
     "step 4611686018427387905 is outside 0..4611686018427387904"},
    {"LightCounterOutOfRange", [](CWorld& w) { w.RestoreCounters(15, 30, 1); },
     "the light counter 30 is outside 0..29"},
    {"PhaseOutOfRange", [](CWorld& w) { w.m_junctions[2].phase = 4; },
     "junction 2 has phase 4, outside 0..3"},
    {"StateTheAutomatonDoesNotKnow", [](CWorld& w) { w.m_cars[1].m_state = 9; },
     "car 1 is in state 9, which the automaton does not know"},
    {"FreeCarWithHalfAHold",
     [](CWorld& w) {
         w.m_cars[1].m_state = CarState::Driving;
         // A junction without a heading is half a hold. Both fields set, or neither, would pass
         // for a car that is driving freely.
         w.m_cars[1].m_heldJunction = 0;
         w.m_cars[1].m_heldHeading = -1;
     },
     "car 1 (driving) has heldJunction 0 and heldHeading -1: a car that has held a junction "
     "has both, one that has not neither"},
    {"FreeCarTurningBack",
     [](CWorld& w) {
         w.m_cars[1].m_state = CarState::WaitingBehindCar;
         w.m_cars[1].m_turn = TurnDirection::Back;
     },
     "car 1 (waiting-behind-car) has turn -1 (back): only a car before a dead end turns back"},
    {"DistanceChangedBehindTheIndex", [](CWorld& w) { w.m_cars[1].m_distance += 2; },
     "car 1 is indexed at distance"},
    {"EdgeChangedBehindTheIndex",
     [](CWorld& w) {
         // A real road, but not the one the index holds the car under.
         w.m_cars[0].m_from = 0;
         w.m_cars[0].m_to = 3;
     },
     "car 0 is indexed under the wrong edge"},
    {"JunctionMovedBehindTheEdgeTable", [](CWorld& w) { w.m_junctions[1].x += 30; },
     "the edge table disagrees with the road from junction 0 to 1"},
    {"JunctionAddedBehindTheIndex", [](CWorld& w) { AddJunction(w, 900, 900); },
     "the index was built for another junction table"},
};

// The name becomes the end of the test's full name, as in
// BrokenWorlds/ValidateTest.NamesTheFirstInconsistency/PhaseOutOfRange. GoogleTest needs these
// names to be unique and made of letters and digits, so a new case must keep to that.
INSTANTIATE_TEST_SUITE_P(BrokenWorlds, ValidateTest, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Validate, ReindexMendsWhatWasMovedByHand) {
    CWorld world;
    BuildBusyCross(world);
    // Each of these two changes is an error in the table above; here both are legal places on real
    // roads, so rebuilding the index is enough.
    world.m_cars[1].m_distance += 2;
    world.m_cars[0].m_from = 0;
    world.m_cars[0].m_to = 3;
    world.m_cars.Reindex();
    EXPECT_EQ(world.Validate(), "");
}

// The checks that stay in release builds stop the program before it indexes
// outside the junction table.
TEST(ReleaseCheckDeathTest, ACarSentOffTheRoadGraphStopsTheProgram) {
    CWorld world;
    // The only roads are slot 1 from junction 0 and slot 3 back from junction 1. A car arriving
    // through slot 1 would need slot 1 again to go straight on, and there it is -1.
    AddJunction(world, 0, 0, {-1, 1, -1, -1});
    AddJunction(world, 200, 60, {-1, -1, -1, 0});
    CCar& car = AddCarOnEdge(world, 0, 1, 150);
    // The statement runs in a child process, so the test itself survives, and the text is matched
    // against what the child writes to its error output.
    EXPECT_DEATH(car.AdvanceEdge(TurnDirection::Straight), "a car was sent off the road graph");
}

TEST(ReleaseCheckDeathTest, AJunctionCounterForNoHeadingStopsTheProgram) {
    Junction junction;
    // Headings run from 0 to 3, so 4 is the first value past the end of the counters.
    EXPECT_DEATH(OccupancyCounter(junction, TurnDirection::Left, 4),
                 "a junction counter for no heading");
}

} // namespace

} // namespace velmora
