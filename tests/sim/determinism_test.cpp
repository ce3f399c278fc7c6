/*
 * Runs a whole city for 3000 steps and reduces its final state to one number, so that two runs can
 * be compared by a single value. Comparing runs within the process shows state leaking from one to
 * the next, while the fixed value shows changed behaviour between builds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "sim/grid_city.hpp"
#include "sim/spawner.hpp"
#include "sim/world.hpp"

namespace velmora {

namespace {

// FNV-1a over everything a step can change: the cars, their logs and the
// junctions' lights and counters.
class Hash {
  public:
    // The bytes are taken as unsigned because the Russian log text has bytes above 127, which as
    // negative chars would spread their sign over the upper bits of the hash.
    void Add(std::string_view bytes) {
        for (unsigned char c : bytes) {
            m_value = (m_value ^ c) * 1099511628211ull;
        }
    }
    void Add(int32_t v) { Add(std::string_view(reinterpret_cast<const char*>(&v), sizeof v)); }
    uint64_t Value() const { return m_value; }

  private:
    uint64_t m_value = 14695981039346656037ull;
};

uint64_t HashWorld(const CWorld& world) {
    Hash hash;
    hash.Add(world.LightCounter());
    for (const CCar& car : world.m_cars) {
        // The order of these fields is part of the hash: reordering them changes the pinned value
        // although the simulation is the same.
        for (int32_t v :
             {car.m_state, car.m_from, car.m_to, car.m_distance, car.m_turn, car.m_turnSteps,
              car.m_heldJunction, car.m_heldHeading, static_cast<int32_t>(car.m_lampOn)}) {
            hash.Add(v);
        }
        hash.Add(car.LogText());
    }
    for (const Junction& j : world.m_junctions) {
        hash.Add(j.phase);
        for (const auto* counts : {&j.leftCount, &j.rightCount, &j.straightCount}) {
            for (int32_t c : *counts) {
                hash.Add(c);
            }
        }
    }
    return hash.Value();
}

uint64_t RunCity(uint32_t seed = CWorld::kDefaultSeed) {
    CWorld world;
    world.SetSeed(seed);
    world.m_junctions = GridCity{7, 6}.Build();
    world.CreateInitialFleet();
    CSpawner spawner(150);
    for (int step = 0; step < 3000; ++step) {
        spawner.BeforeStep(world, step);
        world.Step();
        // Checked after each step, so a broken world is reported with the step that broke it, not
        // just as a different hash.
        EXPECT_EQ(world.Validate(), "") << step;
    }
    return HashWorld(world);
}

} // namespace

TEST(Determinism, ALongRunGivesTheSameWorldEveryTime) {
    const uint64_t first = RunCity();
    EXPECT_EQ(RunCity(), first);
    // The value this city has always had; a change here is a change of behaviour.
    EXPECT_EQ(first, 2428967084573068302u);
}

TEST(Determinism, EachSeedGivesItsOwnRunAndKeepsIt) {
    const uint64_t seven = RunCity(7);
    EXPECT_EQ(RunCity(7), seven);
    EXPECT_NE(seven, RunCity(8));
    EXPECT_NE(seven, RunCity());
}

} // namespace velmora
