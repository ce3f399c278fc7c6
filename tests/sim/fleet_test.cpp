/*
 * Builds small worlds of junctions and checks how cars join, leave and are numbered in them. Cars
 * join through AddCar, CreateInitialFleet or the spawner, and RemoveCar closes the gap in the
 * numbers while ids and logs stay with their cars. Stepping the world between these calls shows
 * that a change to the fleet leaves the junction counters and the per-edge index consistent. The
 * last tests check when the spawner adds its rounds and how many cars the roads are reckoned to
 * hold.
 */
#include <gtest/gtest.h>

#include "sim/directions.hpp"
#include "sim/grid_city.hpp"
#include "sim/spawner.hpp"
#include "world_fixture.hpp"

namespace velmora {

namespace {

// Copies each car's log text in order of car number, so a list taken before a removal can still be
// compared afterwards.
std::vector<std::string> Logs(const CWorld& world) {
    std::vector<std::string> logs;
    for (const CCar& car : world.m_cars) {
        logs.push_back(car.LogText());
    }
    return logs;
}

} // namespace

TEST(AddCar, StartsTowardsTheHighestSlotThatHoldsANeighbour) {
    struct Case {
        std::array<int32_t, 4> next;
        int to;
    };
    // The highest slot wins, not the first or the nearest: in {5, -1, 7, -1} slots 0 and 2 hold
    // neighbours, so the car heads for 7. The -1 entries are empty slots.
    const Case cases[] = {{{5, -1, 7, -1}, 7}, {{-1, 3, -1, -1}, 3}, {{2, 4, 6, 8}, 8}};
    for (const Case& c : cases) {
        CWorld world;
        // Nine junctions, because the largest neighbour named in the cases is 8.
        BuildIsolated(world, 9);
        world.m_junctions[0].next = c.next;
        ASSERT_TRUE(world.AddCar(0));
        const CCar& car = world.m_cars[0];
        EXPECT_EQ(car.m_to, c.to);
        EXPECT_EQ(car.m_from, 0);
        EXPECT_EQ(car.m_distance, 60);
        EXPECT_EQ(car.m_state, 0);
        EXPECT_EQ(car.m_dx, 3);
        EXPECT_EQ(car.m_drawX, CCar::kNotDrawn);
    }
}

TEST(AddCar, AJunctionWithoutNeighboursGetsNoCar) {
    CWorld world;
    BuildIsolated(world, 3);
    EXPECT_FALSE(world.AddCar(1));
    // Junction 7 does not exist in a world of three: an index out of range is refused with false,
    // just like a junction without neighbours.
    EXPECT_FALSE(world.AddCar(7));
    EXPECT_TRUE(world.m_cars.empty());
}

TEST(CreateInitialFleet, NineCarsOnTheFirstNineJunctions) {
    CWorld world;
    BuildGrid(world, 4, 3);
    world.CreateInitialFleet();
    ASSERT_EQ(world.m_cars.size(), 9);
    for (int i = 0; i < 9; ++i) {
        const CCar& car = world.m_cars[i];
        EXPECT_EQ(car.m_from, i);
        EXPECT_EQ(car.m_distance, 60);
        EXPECT_EQ(car.m_state, 0);
        EXPECT_EQ(car.m_model, 0);
        EXPECT_EQ(car.LogText(), "");
    }
}

TEST(CreateInitialFleet, OnASmallGraphOneCarPerLinkedJunction) {
    CWorld world;
    BuildCross(world);
    // A sixth junction with no roads: it gets no car, so the fleet stops at five instead of nine.
    AddJunction(world, 900, 900);
    world.CreateInitialFleet();
    ASSERT_EQ(world.m_cars.size(), 5);
    EXPECT_EQ(world.m_cars[4].m_from, 4);
}

TEST(RemoveCar, RenumbersTheCarsBehindWithTheirLogs) {
    CWorld world;
    BuildGrid(world, 4, 3);
    world.CreateInitialFleet();
    ASSERT_TRUE(world.AddCar(10));
    EXPECT_EQ(world.m_cars[9].m_from, 10);
    // Steps first, so that the cars can have log entries that would show up under the wrong number
    // after the removal.
    for (int i = 0; i < 25; ++i) {
        world.Step();
    }
    std::vector<std::string> logs = Logs(world);
    world.RemoveCar(3);
    // Erasing entry 3 from the saved list gives what the fleet must look like: cars 0 to 2
    // unchanged, and old cars 4 to 9 now numbered 3 to 8.
    logs.erase(logs.begin() + 3);
    EXPECT_EQ(world.m_cars.size(), 9);
    EXPECT_EQ(Logs(world), logs);
}

// Numbers close up when a car leaves; ids stay with their cars and are never
// given again, not even when the last car leaves and another joins.
TEST(CarIds, CountFromZeroAsCarsJoinAndStayWithTheirCars) {
    CWorld world;
    BuildGrid(world, 4, 3);
    world.CreateInitialFleet();
    EXPECT_EQ(world.m_cars.Ids(), (std::vector<int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(world.m_cars.IdsAreNumbers());
    world.RemoveCar(3);
    EXPECT_FALSE(world.m_cars.IdsAreNumbers());
    EXPECT_EQ(world.m_cars.IdOf(3), 4);
    // The last car has id 8. The car added next gets 9, not 8, which is why the list below ends 7,
    // 9.
    world.RemoveCar(world.m_cars.size() - 1);
    ASSERT_TRUE(world.AddCar(10));
    EXPECT_EQ(world.m_cars.Ids(), (std::vector<int64_t>{0, 1, 2, 4, 5, 6, 7, 9}));
    EXPECT_EQ(world.m_cars.NextId(), 10);
    EXPECT_EQ(world.m_cars.NumberOfId(9), 7);
    // An id that has left (3) and one not yet given (10) both yield -1.
    EXPECT_EQ(world.m_cars.NumberOfId(3), -1);
    EXPECT_EQ(world.m_cars.NumberOfId(10), -1);
    for (int i = 0; i < 20; ++i) {
        world.Step();
    }
    EXPECT_EQ(world.m_cars.IdOf(7), 9);
    // Car 0 is removed each time because the rest move down. Emptying the fleet does not reset the
    // id counter, so the next car gets 10.
    while (!world.m_cars.empty()) {
        world.RemoveCar(0);
    }
    ASSERT_TRUE(world.AddCar(0));
    EXPECT_EQ(world.m_cars.IdOf(0), 10);
    EXPECT_EQ(world.Validate(), "");
}

TEST(CarIds, RestoredIdsMustAscendBelowTheNextOne) {
    struct Case {
        std::vector<int64_t> ids;
        std::size_t cars;
        int64_t next;
        std::string fault;
    };
    // An empty fleet may have any next id, such as 7 after earlier cars have left. Ids must be
    // strictly ascending, so a repeated 2 is a fault, and the next id itself (6) is already too
    // high.
    const Case cases[] = {
        {{0, 2, 5}, 3, 6, ""},
        {{}, 0, 7, ""},
        {{0, 2}, 3, 6, "2 ids for 3 cars"},
        {{0, 2, 2}, 3, 6, "car 2: id 2 does not follow the id before it"},
        {{3, 1}, 2, 6, "car 1: id 1 does not follow the id before it"},
        {{-1, 1}, 2, 6, "car 0: id -1 is negative"},
        {{0, 6}, 2, 6, "car 1: id 6 is not below the next id, 6"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CFleet::CheckIds(c.ids, c.cars, c.next), c.fault);
    }
}

TEST(RemoveCar, TheOnlyCarLeavesAnEmptyFleetThatStillSwitchesLights) {
    CWorld world;
    BuildCross(world);
    ASSERT_TRUE(world.AddCar(0));
    world.RemoveCar(0);
    EXPECT_TRUE(world.m_cars.empty());
    world.Step();
    EXPECT_EQ(world.LightCounter(), LightVisitsPerStep(5));
}

TEST(RemoveCar, LetsGoOfTheJunctionSoLeftTurnsFlowAgain) {
    CWorld world;
    BuildCross(world);
    // Car 0 crosses the centre straight on, having arrived heading North.
    CCar& crossing = AddCarOnEdge(world, 0, 1, 37, 7);
    crossing.m_turn = TurnDirection::Straight;
    crossing.m_heldJunction = 0;
    crossing.m_heldHeading = Heading::North;
    // The counter is raised by hand to match the car's held junction, heading and turn. RemoveCar
    // must take it back to 0, or car 1 would wait for a car that is gone.
    world.m_junctions[0].straightCount[Heading::North] = 1;
    // Car 1 arrived heading South and waits at the stop line to turn left.
    CCar& waiting = AddCarOnEdge(world, 1, 0, 154, 4);
    waiting.m_turn = TurnDirection::Left;
    waiting.m_heldJunction = 0;
    waiting.m_heldHeading = Heading::South;
    world.m_junctions[0].leftCount[Heading::South] = 1;

    world.Step();
    EXPECT_EQ(world.m_cars[1].m_state, 4);
    world.RemoveCar(0);
    EXPECT_EQ(world.m_junctions[0].straightCount[Heading::North], 0);
    world.Step();
    // The waiting car was number 1 and is now number 0; state 5 is the left turn it could not
    // start while the crossing car was counted.
    EXPECT_EQ(world.m_cars[0].m_state, 5);
}

struct CrowdCase {
    const char* name;
    int columns, rows, cars;
};

class FleetIndexTest : public ::testing::TestWithParam<CrowdCase> {};

TEST_P(FleetIndexTest, GivesTheSameRunAsLookingAtEveryCar) {
    // A long run: the per-edge index must answer "a car stands ahead" exactly
    // like a scan of the whole fleet, at every moment, while cars are added and
    // removed anywhere in their queues.
    const CrowdCase& c = GetParam();
    const int junctions = c.columns * c.rows;
    CWorld indexed;
    CWorld scanned;
    // Set before any car is added, so that this world answers by scanning throughout the run.
    scanned.m_cars.SetScanAllCars(true);
    for (CWorld* world : {&indexed, &scanned}) {
        BuildGrid(*world, c.columns, c.rows);
        for (int i = 0; i < c.cars; ++i) {
            world->AddCar(i % junctions);
        }
    }
    for (int step = 1; step <= 1500; ++step) {
        indexed.Step();
        scanned.Step();
        ASSERT_EQ(indexed.Validate(), "") << step;
        if (step % 300 == 0) {
            for (int i = 0; i < indexed.m_cars.size(); ++i) {
                ASSERT_EQ(indexed.m_cars[i].m_distance, scanned.m_cars[i].m_distance) << step;
                ASSERT_EQ(indexed.m_cars[i].m_state, scanned.m_cars[i].m_state) << step;
            }
            // Both worlds get the same changes in the same order, otherwise their runs would part
            // for reasons unrelated to the index. The middle is taken from the size after the
            // first removal: with 120 cars, 119 / 2 removes car 59. The new car starts at junction
            // 1 at step 300, junction 2 at step 600, and so on.
            for (CWorld* world : {&indexed, &scanned}) {
                world->RemoveCar(7);
                world->RemoveCar(world->m_cars.size() / 2);
                world->AddCar(step / 300 % junctions);
            }
            ASSERT_EQ(indexed.Validate(), "") << step;
        }
    }
    EXPECT_EQ(Logs(indexed), Logs(scanned));
}

// The crowded city has cars spread over its roads; the small one gets far more
// cars than its roads hold, which pile up at one distance in long queues.
INSTANTIATE_TEST_SUITE_P(Cities, FleetIndexTest,
                         ::testing::Values(CrowdCase{"Crowded", 6, 5, 120},
                                           CrowdCase{"LongQueues", 3, 2, 600}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Fleet, ALeanCar) {
    EXPECT_LE(sizeof(CCar), 256u);
}

TEST(Spawner, AddsARoundOnEveryJunctionEveryFourteenSteps) {
    CWorld world;
    BuildGrid(world, 3, 2);
    CSpawner spawner(14);
    std::vector<int> fleetBeforeStep;
    for (int step = 0; step < 40; ++step) {
        // The spawner runs before the step and the size is read between the two, so entry n holds
        // the fleet that step n moves.
        spawner.BeforeStep(world, step);
        fleetBeforeStep.push_back(world.m_cars.size());
        world.Step();
    }
    EXPECT_EQ(fleetBeforeStep[0], 6);
    EXPECT_EQ(fleetBeforeStep[13], 6);
    EXPECT_EQ(fleetBeforeStep[14], 12);
    // Six junctions take 6 cars at step 0 and 6 at step 14; only 2 of the 14 are left for the
    // round at step 28.
    EXPECT_EQ(fleetBeforeStep[28], 14);
    EXPECT_EQ(fleetBeforeStep[39], 14);
    EXPECT_TRUE(spawner.Done());
    // The second car of junction 0 starts where the first one did.
    EXPECT_EQ(world.m_cars[6].m_from, 0);
}

TEST(Spawner, CapacityAndStepsToSpawnFollowTheRoads) {
    CWorld world;
    BuildCross(world);
    // Four roads of 174, 208, 174 and 208 pixels, each way: 2 * (4 + 5 + 4 + 5)
    // cars 40 pixels apart.
    EXPECT_EQ(velmora::RoadCapacity(world), 36);
    // A fleet that exactly fills the roads gives no warning; one car more does.
    EXPECT_EQ(velmora::SpawnCapacityWarning(world, 36), "");
    EXPECT_EQ(velmora::SpawnCapacityWarning(world, 37),
              "the roads of this city hold about 36 cars, 40 pixels apart; with 37 cars, the "
              "others stand stacked at the junctions where they start");
    // Five junctions take cars: 11 cars need three rounds, the last before
    // step 29.
    EXPECT_EQ(velmora::StepsToSpawn(world, 11), 29);
    // One round suffices for five cars and comes before step 0, so a single step covers it.
    EXPECT_EQ(velmora::StepsToSpawn(world, 5), 1);
    EXPECT_EQ(velmora::StepsToSpawn(world, 0), 0);
}

} // namespace velmora
