/*
 * Drives the car automaton A0 directly on small hand-built road layouts, without stepping the
 * world, so lights and other cars stay as each test set them. A test places a car with a chosen
 * state, distance and turn, calls A0 or one of its inputs or actions, then checks the car's fields
 * and the order of x inputs and z actions in its log. Repeated inputs matter in those traces,
 * since x2 can move the car as well as answer.
 */
#include <gtest/gtest.h>

#include "sim/directions.hpp"
#include "world_fixture.hpp"

namespace velmora {

using Names = std::vector<std::string>;

namespace {

// On the cross, the edge from the South neighbour 3 into the centre 0 heads
// North and is 174 pixels long, so its stop line lies at distance 149.
constexpr int kApproachLength = 174;
constexpr int kStopLine = kApproachLength - 25;

// Fills in the hold on junction 0 by hand instead of through z4, so a test can start in a late
// state; the turn counters are not raised here.
CCar& CarApproachingCentre(CWorld& world, int distance, int state, int turn) {
    BuildCross(world);
    CCar& car = AddCarOnEdge(world, 3, 0, distance, state);
    car.m_turn = turn;
    car.m_heldJunction = 0;
    car.m_heldHeading = Heading::North;
    return car;
}

} // namespace

TEST(A0, AtTheStopLineEveryRowEvaluatesItsInputsAgain) {
    CWorld world;
    CCar& car = CarApproachingCentre(world, kStopLine, 2, TurnDirection::Left);
    car.A0(0);
    // After x0 come four rows that each start from x2 again. The first stops at x5, the other
    // three go on to x3, and Left is accepted by the last, which fires z5.
    const Names expected = {"x0", "x2", "x4", "x5", "x2", "x4", "x5", "x3", "x2",
                            "x4", "x5", "x3", "x2", "x4", "x5", "x3", "z5"};
    EXPECT_EQ(Trace(car.LogText()), expected);
    EXPECT_EQ(car.m_state, 5);
    EXPECT_EQ(car.m_from, 0);
    EXPECT_EQ(car.m_to, 4);
    EXPECT_EQ(car.m_distance, 37);
    EXPECT_EQ(car.m_turnSteps, 0);
}

TEST(A0, FarFromTheStopLineEachRowTestsTheStopLineAgain) {
    CWorld world;
    CCar& car = CarApproachingCentre(world, 120, 2, TurnDirection::Straight);
    car.A0(0);
    // 120 is short of 149, so x2 fails in all four rows and cuts off the x4, x5 and x3 behind it;
    // z1 then drives 3 pixels, to 123.
    const Names expected = {"x0", "x2", "x2", "x2", "x2", "z0", "z1"};
    EXPECT_EQ(Trace(car.LogText()), expected);
    EXPECT_EQ(car.m_state, 2);
    EXPECT_EQ(car.m_distance, 123);
    EXPECT_TRUE(car.m_lampOn);
}

TEST(A0, AtARedLightTheTurnIsNeverAsked) {
    CWorld world;
    CCar& car = CarApproachingCentre(world, kStopLine, 4, TurnDirection::Right);
    // The car heads North, so this phase makes x5 false and each row stops before x3.
    world.m_junctions[0].phase = LightPhase::GreenEastWest;
    car.A0(0);
    const Names expected = {"x4", "x5", "x4", "x5", "x4", "x5", "z0"};
    EXPECT_EQ(Trace(car.LogText()), expected);
    EXPECT_EQ(car.m_state, 4);
}

TEST(A0, StandingAtTheStopLineTriesStraightThenLeftThenRight) {
    CWorld world;
    CCar& car = CarApproachingCentre(world, kStopLine, 4, TurnDirection::Right);
    car.A0(0);
    const Names expected = {"x4", "x5", "x3", "x4", "x5", "x3", "x4", "x5", "x3", "z5"};
    EXPECT_EQ(Trace(car.LogText()), expected);
    EXPECT_EQ(car.m_state, 6);
    EXPECT_EQ(car.m_to, 2);
}

TEST(A0, StopLineInputPutsACarThatOvershotBackOntoIt) {
    CWorld world;
    CCar& car = CarApproachingCentre(world, kStopLine + 3, 2, TurnDirection::Straight);
    // This input also changes the car: 152 is pulled back to 149. A second call must give the same
    // result, because one A0 call can evaluate x2 several times.
    EXPECT_TRUE(car.x2());
    EXPECT_EQ(car.m_distance, kStopLine);
    EXPECT_TRUE(car.x2());
    EXPECT_EQ(car.m_distance, kStopLine);
}

TEST(A0, CarAheadIsSeenOnlyOnTheSameEdgeWithinThirtyNinePixels) {
    struct Case {
        const char* name;
        int from, to, distance;
        bool seen;
    };
    // The asking car stands at 100, so only gaps from 1 to 39 on its own edge count; a gap of 0
    // does not.
    const Case cases[] = {
        {"39 ahead", 3, 0, 139, true},    {"40 ahead", 3, 0, 140, false},
        {"1 ahead", 3, 0, 101, true},     {"same distance", 3, 0, 100, false},
        {"behind", 3, 0, 90, false},      {"reverse edge", 0, 3, 120, false},
        {"other edge", 4, 0, 120, false},
    };
    for (const Case& c : cases) {
        CWorld world;
        BuildCross(world);
        AddCarOnEdge(world, 3, 0, 100);
        AddCarOnEdge(world, c.from, c.to, c.distance);
        EXPECT_EQ(world.m_cars[0].x0(), c.seen) << c.name;
    }
}

TEST(A0, JunctionAheadWithinSixtyPixels) {
    // With the car at 60, length 119 leaves 59 pixels and is near; 120 leaves exactly 60 and is
    // not, so the limit is exclusive.
    for (auto [length, near] : {std::pair{119, true}, std::pair{120, false}}) {
        CWorld world;
        AddJunction(world, 0, 0, {-1, 1, -1, -1});
        AddJunction(world, length, 0, {-1, -1, -1, 0});
        CCar& car = AddCarOnEdge(world, 0, 1, 60);
        EXPECT_EQ(car.x1(), near) << length;
    }
}

TEST(A0, OtherEventsOnlyWriteEntryAndExit) {
    CWorld world;
    CCar& car = CarApproachingCentre(world, 100, 0, TurnDirection::Straight);
    car.A0(1);
    const auto lines = LogLines(car.LogText());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Автомобиль: в состоянии 0 (Едем) запущен с событием e0 (Прошло время dt)");
    EXPECT_EQ(car.m_distance, 100);
}

TEST(A0, UnknownStateWritesTheErrorLineAndStays) {
    CWorld world;
    CCar& car = CarApproachingCentre(world, 100, 9, TurnDirection::Straight);
    car.A0(0);
    const auto lines = LogLines(car.LogText());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "! Ошибка в автомате A0: неизвестный номер состояния!");
    EXPECT_EQ(car.m_state, 9);
}

TEST(A0, ACarTurningBackHoldsNothingAndWaitsAtTheStopLine) {
    CWorld world;
    CCar& car = CarApproachingCentre(world, 100, 0, TurnDirection::Straight);
    car.m_turn = TurnDirection::Back;
    car.z4();
    EXPECT_EQ(world.m_junctions[0].straightCount, (std::array<int32_t, 4>{}));
    car.m_state = 2;
    // At 3 pixels a step the car needs 17 steps from 100 to pass 149, so forty steps cover both
    // the drive and the wait.
    for (int i = 0; i < 40; ++i) {
        car.A0(0);
        EXPECT_EQ(car.m_from, 3);
        EXPECT_EQ(car.m_state, 2);
    }
    EXPECT_NE(car.LogText().find("x3 - Направление поворота - вернул /\r\n"), std::string::npos);
}

TEST(A0, UsualCourseThroughAJunction) {
    CWorld world;
    BuildCross(world);
    CCar& car = AddCarOnEdge(world, 3, 0, 60);
    std::vector<int> states = {0};
    // State 0 is both start and end; m_from tells them apart, as it becomes 0 only when the car
    // takes its new edge. The cap of 80 ends the loop for a stuck car.
    for (int i = 0; i < 80 && !(car.m_from == 0 && car.m_state == 0); ++i) {
        car.A0(0);
        if (states.back() != car.m_state) {
            states.push_back(car.m_state);
        }
    }
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(states[1], 2);
    const int turnState = states[2];
    EXPECT_TRUE(turnState >= 5 && turnState <= 7);
    EXPECT_EQ(states[3], 0);
    // The same 37 at which a turn starts: during the crossing m_turnSteps advances, not the
    // distance.
    EXPECT_EQ(car.m_distance, 37);
    EXPECT_EQ(car.m_turnSteps, turnState == 6 ? 7 : 11);
    EXPECT_EQ(world.m_junctions[0].straightCount, (std::array<int32_t, 4>{}));
    EXPECT_EQ(world.m_junctions[0].leftCount, (std::array<int32_t, 4>{}));
    EXPECT_EQ(world.m_junctions[0].rightCount, (std::array<int32_t, 4>{}));
}

TEST(A0, HoldingCountsTheTurnByArrivalHeadingUntilLetGo) {
    CWorld world;
    CCar& car = CarApproachingCentre(world, 100, 0, TurnDirection::Right);
    car.z4();
    EXPECT_EQ(car.m_heldJunction, 0);
    EXPECT_EQ(car.m_heldHeading, Heading::North);
    EXPECT_EQ(world.m_junctions[0].rightCount[Heading::North], 1);
    car.AdvanceEdge(TurnDirection::Right);
    // The car has already left the northbound edge, so the right count can be found again only
    // through the held junction and heading.
    car.z6();
    EXPECT_EQ(world.m_junctions[0].rightCount[Heading::North], 0);
}

TEST(CCarCopy, KeepsTheWholeLog) {
    CWorld world;
    CCar& car = CarApproachingCentre(world, 10, 0, TurnDirection::Straight);
    // Thirty steps of five lines make 150, more than the 100 the log keeps, so the copy is of a
    // ring that has already wrapped.
    for (int i = 0; i < 30; ++i) {
        car.A0(0);
    }
    const CCar copy = car;
    EXPECT_EQ(copy.LogText(), car.LogText());
    EXPECT_EQ(copy.m_distance, car.m_distance);
}

} // namespace velmora
