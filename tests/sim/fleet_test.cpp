#include <gtest/gtest.h>

#include "sim/directions.hpp"
#include "sim/grid_city.hpp"
#include "sim/spawner.hpp"
#include "world_fixture.hpp"

namespace velmora {

namespace {

void BuildGrid(CWorld& world, int columns, int rows) {
    world.m_junctions = GridCity{columns, rows}.Build();
}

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
    const Case cases[] = {{{5, -1, 7, -1}, 7}, {{-1, 3, -1, -1}, 3}, {{2, 4, 6, 8}, 8}};
    for (const Case& c : cases) {
        CWorld world;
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
    for (int i = 0; i < 25; ++i) {
        world.Step();
    }
    std::vector<std::string> logs = Logs(world);
    world.RemoveCar(3);
    logs.erase(logs.begin() + 3);
    EXPECT_EQ(world.m_cars.size(), 9);
    EXPECT_EQ(Logs(world), logs);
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
    EXPECT_EQ(world.m_cars[0].m_state, 5);
}

TEST(Fleet, EdgeIndexGivesTheSameRunAsLookingAtEveryCar) {
    // A long run on a crowded city: the per-edge index must answer "a car
    // stands ahead" exactly like a scan of the whole fleet, at every moment.
    CWorld indexed;
    CWorld scanned;
    scanned.m_cars.SetScanAllCars(true);
    for (CWorld* world : {&indexed, &scanned}) {
        BuildGrid(*world, 6, 5);
        for (int i = 0; i < 120; ++i) {
            world->AddCar(i % 30);
        }
    }
    for (int step = 1; step <= 1500; ++step) {
        indexed.Step();
        scanned.Step();
        if (step % 300 == 0) {
            for (int i = 0; i < indexed.m_cars.size(); ++i) {
                ASSERT_EQ(indexed.m_cars[i].m_distance, scanned.m_cars[i].m_distance) << step;
                ASSERT_EQ(indexed.m_cars[i].m_state, scanned.m_cars[i].m_state) << step;
            }
            if (step == 900) {
                indexed.RemoveCar(7);
                scanned.RemoveCar(7);
                indexed.AddCar(3);
                scanned.AddCar(3);
            }
        }
    }
    EXPECT_EQ(Logs(indexed), Logs(scanned));
}

TEST(Fleet, ALeanCar) {
    EXPECT_LE(sizeof(CCar), 256u);
}

TEST(Spawner, AddsARoundOnEveryJunctionEveryFourteenSteps) {
    CWorld world;
    BuildGrid(world, 3, 2);
    CSpawner spawner(14);
    std::vector<int> fleetBeforeStep;
    for (int step = 0; step < 40; ++step) {
        spawner.BeforeStep(world, step);
        fleetBeforeStep.push_back(world.m_cars.size());
        world.Step();
    }
    EXPECT_EQ(fleetBeforeStep[0], 6);
    EXPECT_EQ(fleetBeforeStep[13], 6);
    EXPECT_EQ(fleetBeforeStep[14], 12);
    EXPECT_EQ(fleetBeforeStep[28], 14);
    EXPECT_EQ(fleetBeforeStep[39], 14);
    EXPECT_TRUE(spawner.Done());
    // The second car of junction 0 starts where the first one did.
    EXPECT_EQ(world.m_cars[6].m_from, 0);
}

TEST(Spawner, SpawnCarsStepsOnlyUntilTheLastRound) {
    CWorld world;
    BuildGrid(world, 3, 2);
    SpawnCars(world, 14);
    EXPECT_EQ(world.m_cars.size(), 14);
    EXPECT_EQ(world.m_cars[13].m_distance, 60) << "the last round has not driven yet";
    EXPECT_EQ(world.m_cars[0].LogText().empty(), false);
    CWorld empty;
    BuildIsolated(empty, 3);
    SpawnCars(empty, 5);
    EXPECT_TRUE(empty.m_cars.empty());
}

} // namespace velmora
