#include <gtest/gtest.h>

#include "sim/grid_city.hpp"
#include "sim/world.hpp"

namespace velmora {

namespace {

void BuildCity(CWorld& world, int columns, int rows) {
    world.m_junctions = GridCity{columns, rows}.Build();
    world.CreateInitialFleet();
}

std::vector<int> Positions(const CWorld& world) {
    std::vector<int> positions;
    for (const CCar& car : world.m_cars) {
        positions.insert(positions.end(), {car.m_from, car.m_to, car.m_distance, car.m_state});
    }
    return positions;
}

} // namespace

TEST(World, StepNumberCountsSteps) {
    CWorld world;
    BuildCity(world, 3, 3);
    EXPECT_EQ(world.StepNumber(), 0);
    for (int i = 0; i < 5; ++i) {
        world.Step();
    }
    EXPECT_EQ(world.StepNumber(), 5);
}

// A world swapped into place runs on as it would have where it was: its cars
// follow the junctions, fleet and random generator of the world they are in.
TEST(World, SwappedWorldsRunOnAsBefore) {
    CWorld running;
    CWorld reference;
    CWorld other;
    BuildCity(running, 4, 3);
    BuildCity(reference, 4, 3);
    BuildCity(other, 3, 3);
    for (int i = 0; i < 120; ++i) {
        running.Step();
        reference.Step();
    }
    other.Swap(running);
    EXPECT_EQ(running.m_junctions.size(), 9u);
    for (int i = 0; i < 400; ++i) {
        other.Step();
        reference.Step();
        running.Step();
    }
    EXPECT_EQ(Positions(other), Positions(reference));
    EXPECT_EQ(other.StepNumber(), 520);
    EXPECT_EQ(running.StepNumber(), 400);
    for (const CCar& car : other.m_cars) {
        EXPECT_EQ(car.m_pCars, &other.m_cars);
        EXPECT_EQ(&car.m_pCars->Junctions(), &other.m_junctions);
        EXPECT_EQ(&car.m_pCars->Random(), &other.m_random);
    }
}

} // namespace velmora
