#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sim/directions.hpp"
#include "sim/explanation.hpp"
#include "sim/grid_city.hpp"
#include "sim/spawner.hpp"
#include "world_fixture.hpp"

namespace velmora {
namespace {

// Junction 0 of the cross (300, 300) has a light, green for North and South in
// phase 0. Edges into it: 3 -> 0 runs North (length 174, stop line at 149),
// 1 -> 0 South, 4 -> 0 East, 2 -> 0 West.
constexpr int kStopLineOnNorthEdge = 149;

// A car in `state` on the edge from `from` into junction 0, holding it with
// `turn` from its own heading, as z4 leaves it.
void Holding(CWorld& world, int from, int distance, int state, int turn) {
    CCar& car = AddCarOnEdge(world, from, 0, distance, state);
    car.m_turn = turn;
    car.m_heldJunction = 0;
    car.m_heldHeading = car.Heading();
    if (int32_t* counter = OccupancyCounter(world.m_junctions[0], turn, car.m_heldHeading)) {
        ++*counter;
    }
}

struct ReasonCase {
    std::string name;
    std::function<void(CWorld&)> build;
    int subject;
    Reason reason;
    int blocker;
};

std::vector<ReasonCase> Cases() {
    using TurnDirection::Back;
    using TurnDirection::Left;
    using TurnDirection::Right;
    using TurnDirection::Straight;
    return {
        {"Driving", [](CWorld& w) { AddCarOnEdge(w, 3, 0, 20, 0); }, 0, Reason::kDriving, -1},
        // Car 2 is nearer than car 1; car 3 stands on the reverse edge.
        {"WaitingBehindTheNearestCar",
         [](CWorld& w) {
             AddCarOnEdge(w, 3, 0, 20, 1);
             AddCarOnEdge(w, 3, 0, 50);
             AddCarOnEdge(w, 3, 0, 40);
             AddCarOnEdge(w, 0, 3, 40);
         },
         0, Reason::kCarAhead, 2},
        // Car 1 is exactly 40 pixels ahead, too far; cars 2 and 3 tie.
        {"WaitingBeforeTheJunctionTieGoesToTheLowestNumber",
         [](CWorld& w) {
             Holding(w, 3, 100, 3, Straight);
             AddCarOnEdge(w, 3, 0, 140);
             AddCarOnEdge(w, 3, 0, 125);
             AddCarOnEdge(w, 3, 0, 125);
         },
         0, Reason::kCarAhead, 2},
        {"WaitingButTheCarAheadHasGone", [](CWorld& w) { AddCarOnEdge(w, 3, 0, 20, 1); }, 0,
         Reason::kCarAhead, -1},
        {"Approaching", [](CWorld& w) { Holding(w, 3, 100, 2, Straight); }, 0, Reason::kApproaching,
         -1},
        {"ApproachingADeadEndNotYetAtTheStopLine",
         [](CWorld& w) { Holding(w, 3, kStopLineOnNorthEdge - 1, 2, Back); }, 0,
         Reason::kApproaching, -1},
        {"DeadEndAtTheStopLineWhileDrivingUp",
         [](CWorld& w) { Holding(w, 3, kStopLineOnNorthEdge, 2, Back); }, 0, Reason::kDeadEnd, -1},
        // The light is checked before oncoming traffic.
        {"RedLightBeforeYielding",
         [](CWorld& w) {
             Holding(w, 4, 200, 4, Left);
             Holding(w, 2, 150, 2, Straight);
         },
         0, Reason::kRedLight, -1},
        // Only car 4 and 5 hold the junction against the left-turner: car 0
        // turns left itself, car 1 crosses, car 2 let go of it after its turn.
        {"YieldingToTheLowestNumberedOncomingCar",
         [](CWorld& w) {
             Holding(w, 1, 120, 2, Left);
             Holding(w, 4, 120, 2, Straight);
             CCar& gone = AddCarOnEdge(w, 0, 3, 50, 0);
             gone.m_heldJunction = 0;
             gone.m_heldHeading = Heading::South;
             gone.m_turn = Straight;
             Holding(w, 3, kStopLineOnNorthEdge, 4, Left);
             Holding(w, 1, 120, 3, Straight);
             Holding(w, 1, 140, 2, Right);
         },
         3, Reason::kYielding, 4},
        {"LeftTurnAfterAnOncomingLeftTurnerIsReady",
         [](CWorld& w) {
             Holding(w, 3, kStopLineOnNorthEdge, 4, Left);
             Holding(w, 1, 120, 2, Left);
         },
         0, Reason::kReady, -1},
        {"DeadEndAtTheStopLine", [](CWorld& w) { Holding(w, 3, kStopLineOnNorthEdge, 4, Back); }, 0,
         Reason::kDeadEnd, -1},
        {"Ready", [](CWorld& w) { Holding(w, 3, kStopLineOnNorthEdge, 4, Straight); }, 0,
         Reason::kReady, -1},
        {"TurningLeft", [](CWorld& w) { AddCarOnEdge(w, 0, 4, 37, 5); }, 0, Reason::kTurning, -1},
        {"TurningRight", [](CWorld& w) { AddCarOnEdge(w, 0, 2, 37, 6); }, 0, Reason::kTurning, -1},
        {"CrossingStraightOn", [](CWorld& w) { AddCarOnEdge(w, 0, 1, 37, 7); }, 0, Reason::kTurning,
         -1},
        {"UnknownState", [](CWorld& w) { AddCarOnEdge(w, 3, 0, 20, 8); }, 0, Reason::kUnknown, -1},
    };
}

// Everything that explaining must leave alone: the cars, their logs, the
// junctions and the random generator.
std::string Snapshot(CWorld& world) {
    std::string text;
    for (const CCar& car : world.m_cars) {
        for (int v : {car.m_state, car.m_from, car.m_to, car.m_distance, car.m_turn,
                      car.m_turnSteps, car.m_heldJunction, car.m_heldHeading, int{car.m_lampOn}}) {
            text += std::to_string(v) + ",";
        }
        text += car.LogText() + ";";
    }
    for (const Junction& j : world.m_junctions) {
        text += std::to_string(j.phase);
        for (int k = 0; k < 4; ++k) {
            text += std::to_string(j.leftCount[k]) + std::to_string(j.rightCount[k]) +
                    std::to_string(j.straightCount[k]);
        }
    }
    CRandom copy = world.m_random;
    return text + std::to_string(copy.Next());
}

class ExplanationTable : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(ExplanationTable, GivesTheReasonAndBlockerAndOnlyReads) {
    const ReasonCase& c = GetParam();
    CWorld world;
    BuildCross(world);
    c.build(world);
    const std::string before = Snapshot(world);

    const Explanation one = ExplainCar(world, c.subject);
    std::vector<Explanation> all;
    ExplainAll(world, all);

    EXPECT_EQ(ReasonName(one.reason), std::string(ReasonName(c.reason)));
    EXPECT_EQ(one.blocker, c.blocker);
    ASSERT_EQ(all.size(), static_cast<std::size_t>(world.m_cars.size()));
    for (int i = 0; i < world.m_cars.size(); ++i) {
        const Explanation single = ExplainCar(world, i);
        EXPECT_EQ(all[i].reason, single.reason) << "car " << i;
        EXPECT_EQ(all[i].blocker, single.blocker) << "car " << i;
    }
    EXPECT_EQ(Snapshot(world), before);
}

INSTANTIATE_TEST_SUITE_P(EveryRow, ExplanationTable, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// A city with more cars than its roads hold, so that cars queue and stand
// stacked at one distance: explaining the whole fleet at once gives every car
// the reason and blocker that explaining it alone gives.
TEST(ExplainAll, AgreesWithExplainingEachCarInCrowdedTraffic) {
    CWorld world;
    world.m_junctions = GridCity{.columns = 3, .rows = 2}.Build();
    CSpawner spawner(900);
    int blocked = 0;
    std::vector<Explanation> all;
    for (int step = 0; step < 2400; ++step) {
        spawner.BeforeStep(world, step);
        world.Step();
        if (step % 100 != 99) {
            continue;
        }
        ExplainAll(world, all);
        for (int i = 0; i < world.m_cars.size(); ++i) {
            const Explanation single = ExplainCar(world, i);
            ASSERT_EQ(all[i].reason, single.reason) << "step " << step << " car " << i;
            ASSERT_EQ(all[i].blocker, single.blocker) << "step " << step << " car " << i;
            blocked += all[i].reason == Reason::kCarAhead && all[i].blocker != -1;
        }
    }
    EXPECT_GT(world.m_cars.size(), RoadCapacity(world));
    EXPECT_GT(blocked, 1000);
}

} // namespace
} // namespace velmora
