/*
 * Checks the junction rules as plain functions, with no world and no stepping. Each test sets
 * counters, phase, kind or neighbour slots by hand and compares the answer with a small table.
 * Where a Junction is needed, it starts default-built, with nobody counted on it.
 */
#include <gtest/gtest.h>

#include "sim/directions.hpp"
#include "sim/junction.hpp"

namespace velmora {

TEST(JunctionFree, LeftTurnWaitsOnlyForStraightOrRightFromOpposite) {
    struct Case {
        const char* holder;
        int turn, heading;
        bool free;
    };
    const Case cases[] = {
        {"South, straight", TurnDirection::Straight, Heading::South, false},
        {"South, right", TurnDirection::Right, Heading::South, false},
        {"South, left", TurnDirection::Left, Heading::South, true},
        {"East, straight", TurnDirection::Straight, Heading::East, true},
        {"West, right", TurnDirection::Right, Heading::West, true},
        {"North (own heading), straight", TurnDirection::Straight, Heading::North, true},
    };
    for (const Case& c : cases) {
        Junction j;
        // A fresh junction for each case leaves just this one counter at 1, so the answer depends
        // on that holder alone.
        ++*OccupancyCounter(j, c.turn, c.heading);
        EXPECT_EQ(IsJunctionFree(j, Heading::North, TurnDirection::Left), c.free) << c.holder;
        EXPECT_TRUE(IsJunctionFree(j, Heading::North, TurnDirection::Straight)) << c.holder;
        EXPECT_TRUE(IsJunctionFree(j, Heading::North, TurnDirection::Right)) << c.holder;
    }
}

TEST(OccupancyCounter, BackHoldsNoCounter) {
    Junction j;
    EXPECT_EQ(OccupancyCounter(j, TurnDirection::Back, Heading::North), nullptr);
    EXPECT_EQ(OccupancyCounter(j, TurnDirection::Left, Heading::West), &j.leftCount[3]);
}

TEST(Green, ByPhaseAndHeading) {
    for (int phase = 0; phase < 4; ++phase) {
        Junction j;
        j.kind = 0;
        j.phase = phase;
        EXPECT_EQ(IsGreen(j, Heading::North), phase == 0) << phase;
        EXPECT_EQ(IsGreen(j, Heading::South), phase == 0) << phase;
        EXPECT_EQ(IsGreen(j, Heading::East), phase == 2) << phase;
        EXPECT_EQ(IsGreen(j, Heading::West), phase == 2) << phase;
        // Kind 0 shows green to one axis in phase 0 or 2 and to neither in 1 and 3; kind -1 is
        // green in all four.
        j.kind = -1;
        EXPECT_TRUE(IsGreen(j, Heading::East)) << "no light, phase " << phase;
    }
}

TEST(CyclePhase, OnlyEventZeroAdvancesAndFourStepsComeRound) {
    Junction j;
    j.phase = 2;
    CyclePhase(j, 1);
    EXPECT_EQ(j.phase, 2);
    const int expected[] = {3, 0, 1, 2};
    for (int want : expected) {
        CyclePhase(j, 0);
        EXPECT_EQ(j.phase, want);
    }
    // A phase outside 0..3 is left alone, not wrapped.
    j.phase = 7;
    CyclePhase(j, 0);
    EXPECT_EQ(j.phase, 7);
}

TEST(JunctionKind, FromTheEmptySlots) {
    struct Case {
        std::array<int32_t, 4> next;
        int kind;
    };
    // A single -1 decides the kind by its place: index 0, 1, 2, 3 gives 3, 4, 1, 2. No -1 gives 0,
    // two or four give -1. Only -1 counts as empty, so -2 still gives 0.
    const Case cases[] = {
        {{4, 1, 7, -1}, 2},   {{-1, 1, 7, 4}, 3}, {{4, -1, 7, 2}, 4},     {{4, 1, -1, 2}, 1},
        {{4, -1, -1, 2}, -1}, {{1, 2, 3, 4}, 0},  {{-1, -1, -1, -1}, -1}, {{-2, 1, 2, 3}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeriveJunctionKind(c.next), c.kind)
            << c.next[0] << " " << c.next[1] << " " << c.next[2] << " " << c.next[3];
    }
}

} // namespace velmora
