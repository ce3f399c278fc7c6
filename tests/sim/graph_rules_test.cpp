/*
 * Checks the geometric and random rules that carry a car through a junction, and the lookup of
 * what lies under a point. Positions give a heading, a random draw gives a neighbour slot, the
 * heading and slot together give a turn, and AdvanceEdge converts the turn back into the next
 * edge. Turn choices draw from the generator of the car's world, so both the number sequence and
 * the count of draws affect a run.
 */
#include <gtest/gtest.h>

#include "sim/car.hpp"
#include "sim/directions.hpp"
#include "sim/hit_test.hpp"
#include "sim/random.hpp"
#include "world_fixture.hpp"

namespace velmora {

struct HeadingCase {
    int dx, dy, heading;
};

TEST(HeadingOfDelta, FollowsTheSignsOfTheDifference) {
    // Zero counts as positive. A negative dy gives North, or West if dx is negative too; otherwise
    // a negative dx gives South and the rest East. The size of the difference is irrelevant, so
    // (10, 3) and (5, 0) agree.
    const HeadingCase cases[] = {
        {40, -30, Heading::North}, {-40, 30, Heading::South}, {0, 5, Heading::East},
        {0, -5, Heading::North},   {-5, 0, Heading::South},   {5, 0, Heading::East},
        {0, 0, Heading::East},     {-1, -1, Heading::West},   {10, 3, Heading::East},
    };
    for (const HeadingCase& c : cases) {
        EXPECT_EQ(HeadingOfDelta(c.dx, c.dy), c.heading) << c.dx << "," << c.dy;
    }
}

TEST(CarHeadingOf, ReadsJunctionPositions) {
    CWorld world;
    AddJunction(world, 100, 200);
    AddJunction(world, 140, 170);
    const CCar& car = AddCarOnEdge(world, 0, 1, 0);
    // The difference from junction 0 to 1 is (40, -30), hence North; swapping the ends flips both
    // signs and gives South.
    EXPECT_EQ(car.HeadingOf(0, 1), Heading::North);
    EXPECT_EQ(car.HeadingOf(1, 0), Heading::South);
}

TEST(Random, IsTheClassicLinearCongruentialSequence) {
    CRandom random;
    random.Seed(1);
    // Exact values matter because turns are drawn from this sequence: another one would send cars
    // along other routes.
    EXPECT_EQ(random.Next(), 41);
    EXPECT_EQ(random.Next(), 18467);
    EXPECT_EQ(random.Next(), 6334);
}

TEST(Random, WorldsSeedTheirOwnGeneratorsAlike) {
    CWorld a;
    CWorld b;
    const int first = a.m_random.Next();
    // World a draws twice before b draws at all. If they shared a generator, b would get the third
    // number instead of the first.
    a.m_random.Next();
    EXPECT_EQ(b.m_random.Next(), first);
}

TEST(SlotOfDraw, Thresholds) {
    // Each pair of neighbouring cases straddles a boundary at a multiple of 9362, and 32767 is the
    // largest possible draw.
    const std::pair<int, int> cases[] = {{0, 0},     {9361, 0},  {9362, 1},  {18723, 1},
                                         {18724, 2}, {28085, 2}, {28086, 3}, {32767, 3}};
    for (auto [r, slot] : cases) {
        EXPECT_EQ(SlotOfDraw(r), slot) << r;
    }
}

TEST(ChooseTurn, AtAFourWayJunctionSlotThreeIsDrawnHalfAsOften) {
    // Counting over every possible draw gives the exact probabilities.
    int perSlot[4] = {};
    for (int r = 0; r <= CRandom::kMax; ++r) {
        ++perSlot[SlotOfDraw(r)];
    }
    EXPECT_EQ(perSlot[0], 9362);
    EXPECT_EQ(perSlot[1], 9362);
    EXPECT_EQ(perSlot[2], 9362);
    // The 32768 draws do not divide evenly: three slots take 9362 each, about 2/7, and slot 3 gets
    // the remaining 4682, about 1/7.
    EXPECT_EQ(perSlot[3], 4682);
}

TEST(ChooseTurn, MapsTheDrawnNeighbourToATurn) {
    CWorld world;
    BuildCross(world);
    // Arriving at the centre from the South neighbour, heading North.
    CCar& car = AddCarOnEdge(world, 3, 0, 60);
    int seen[3] = {};
    for (int i = 0; i < 300; ++i) {
        const int turn = car.ChooseTurn();
        // A negative turn must end the test here, before it is used as an index into seen.
        ASSERT_GE(turn, 0);
        ++seen[turn];
    }
    EXPECT_GT(seen[TurnDirection::Straight], 0);
    EXPECT_GT(seen[TurnDirection::Right], 0);
    EXPECT_GT(seen[TurnDirection::Left], 0);
}

TEST(ChooseTurn, AtATJunctionOnlyTheTwoOtherSlotsAreChosen) {
    CWorld world;
    // T junction 0 without a West neighbour, reached from its East neighbour 2.
    AddJunction(world, 300, 300, {1, 2, 3, -1});
    AddJunction(world, 390, 150, {-1, -1, 0, -1});
    AddJunction(world, 500, 360, {-1, -1, -1, 0});
    AddJunction(world, 210, 450, {0, -1, -1, -1});
    CCar& car = AddCarOnEdge(world, 2, 0, 60);
    int seen[3] = {};
    for (int i = 0; i < 400; ++i) {
        ++seen[car.ChooseTurn()];
    }
    // Travelling West: North is a right turn, South a left turn.
    EXPECT_EQ(seen[TurnDirection::Straight], 0);
    // Slots 0 and 2 are equally wide in the draw, so 400 choices should split near 200 each. The
    // standard deviation is 10, which makes the tolerance four deviations wide.
    EXPECT_NEAR(seen[TurnDirection::Right], 200, 40);
    EXPECT_NEAR(seen[TurnDirection::Left], 200, 40);
}

TEST(ChooseTurn, ADeadEndGivesBackWithoutDrawing) {
    CWorld world;
    AddJunction(world, 0, 0, {-1, 1, -1, -1});
    AddJunction(world, 200, 60, {-1, -1, -1, 0});
    CCar& car = AddCarOnEdge(world, 0, 1, 60);
    // The copy keeps the generator's state from before the call. Both then give the same next
    // number only if ChooseTurn took none.
    CRandom untouched = world.m_random;
    EXPECT_EQ(car.ChooseTurn(), TurnDirection::Back);
    EXPECT_EQ(world.m_random.Next(), untouched.Next());
}

struct AdvanceCase {
    const char* name;
    int from, turn, expectedTo;
};

// Slots run clockwise from North and wrap round: right of West, slot 3, is slot 0, and left of
// North, slot 0, is slot 3.
TEST(AdvanceEdge, TakesTheSlotOfTheTurnAndStarts37PixelsIn) {
    // Junctions around the centre 0 of the cross: 1 North, 2 East, 3 South, 4 West.
    const AdvanceCase cases[] = {
        {"heading West, right: slot 0", 2, TurnDirection::Right, 1},
        {"heading North, left: slot 3", 3, TurnDirection::Left, 4},
        {"heading North, straight", 3, TurnDirection::Straight, 1},
        {"heading East, right: slot 2", 4, TurnDirection::Right, 3},
    };
    for (const AdvanceCase& c : cases) {
        CWorld world;
        BuildCross(world);
        CCar& car = AddCarOnEdge(world, c.from, 0, 150);
        car.AdvanceEdge(c.turn);
        EXPECT_EQ(car.m_from, 0) << c.name;
        EXPECT_EQ(car.m_to, c.expectedTo) << c.name;
        // The old distance of 150 is not carried over; the car starts the new edge at a fixed
        // place.
        EXPECT_EQ(car.m_distance, 37) << c.name;
    }
}

TEST(HitTest, StrictlyInsideTwentyFivePixelsAndFirstInOrder) {
    CWorld world;
    BuildCross(world);
    AddCarOnEdge(world, 3, 0, 60);
    AddCarOnEdge(world, 3, 0, 90);
    AddCarOnEdge(world, 3, 0, 120);
    // Hits are measured from the drawn position, not from the place on the road, so cars that have
    // not been drawn cannot be found.
    EXPECT_EQ(FindCarAt(world.m_cars, 100, 100), -1) << "no car drawn yet";
    world.m_cars[0].m_drawX = 100;
    world.m_cars[0].m_drawY = 100;
    world.m_cars[1].m_drawX = 110;
    world.m_cars[1].m_drawY = 100;
    world.m_cars[2].m_drawX = 200;
    world.m_cars[2].m_drawY = 200;
    // The offset from car 0 is (15, 20), whose length is exactly 25 and therefore a miss; from car
    // 1 it is (5, 20).
    EXPECT_EQ(FindCarAt(world.m_cars, 115, 120), 1) << "exactly 25.0 from car 0, 20.6 from car 1";
    EXPECT_EQ(FindCarAt(world.m_cars, 105, 100), 0) << "both hit: the lower number wins";
    EXPECT_EQ(FindCarAt(world.m_cars, 215, 180), -1) << "exactly 25.0 away";
    EXPECT_EQ(FindCarAt(world.m_cars, 217, 182), 2) << "about 24.8 away";
    // The centre junction lies at (300, 300), so 24 pixels away hits and 25 misses, the same
    // strict limit as for cars.
    EXPECT_EQ(FindJunctionAt(world.m_junctions, 300, 324), 0);
    EXPECT_EQ(FindJunctionAt(world.m_junctions, 300, 325), -1);
}

} // namespace velmora
