/*
 * Brings a requested number of cars into the city in rounds, up to one per junction at each step
 * that is a multiple of kInterval. The rounds end when no cars remain or when one adds none. Free
 * functions estimate beforehand how many cars the roads hold and how many steps the rounds take,
 * and word a warning for a total above that capacity.
 */
#include "sim/spawner.hpp"

#include <algorithm>

#include "sim/edge_length.hpp"
#include "sim/road_rules.hpp"
#include "sim/world.hpp"

namespace velmora {

void CSpawner::BeforeStep(CWorld& world, int64_t step) {
    if (Done() || step % kInterval != 0) {
        return;
    }
    world.m_cars.Reserve(world.m_cars.size() + m_remaining);
    const int junctions = static_cast<int>(world.m_junctions.size());
    int added = 0;
    for (int j = 0; j < junctions && m_remaining > 0; ++j) {
        if (world.AddCar(j)) {
            --m_remaining;
            ++added;
        }
    }
    // A graph where no junction takes a car can never be populated.
    if (added == 0) {
        m_remaining = 0;
    }
}

int64_t RoadCapacity(const CWorld& world) {
    int64_t capacity = 0;
    for (int j = 0; j < static_cast<int>(world.m_junctions.size()); ++j) {
        for (int n : world.m_junctions[j].next) {
            if (world.m_cars.EdgeOf(j, n) != world.m_cars.OffGraph()) {
                const Junction& from = world.m_junctions[j];
                const Junction& to = world.m_junctions[n];
                // Each road rounds down by itself, so one shorter than kCarGap adds nothing. The
                // coordinates are widened to 64 bits before subtracting, so the difference cannot
                // overflow.
                capacity += EdgeLength(int64_t{to.x} - from.x, int64_t{to.y} - from.y) / kCarGap;
            }
        }
    }
    return capacity;
}

int64_t StepsToSpawn(const CWorld& world, int64_t total) {
    const auto perRound =
        std::count_if(world.m_junctions.begin(), world.m_junctions.end(),
                      [](const Junction& junction) { return HasNeighbour(junction); });
    if (perRound == 0 || total <= 0) {
        return 0;
    }
    // Rounds up, then counts from the first round's step to the last one's, both included: 25 cars
    // at 10 usable junctions take 3 rounds, so 2 * kInterval + 1 steps.
    const int64_t rounds = (total + perRound - 1) / perRound;
    return (rounds - 1) * CSpawner::kInterval + 1;
}

std::string SpawnCapacityWarning(const CWorld& world, int64_t total) {
    const int64_t capacity = RoadCapacity(world);
    const int64_t onRoad = world.m_cars.size();
    if (onRoad + total <= capacity) {
        return {};
    }
    return "the roads of this city hold about " + std::to_string(capacity) + " cars, " +
           std::to_string(kCarGap) + " pixels apart; with " + std::to_string(onRoad + total) +
           " cars, the others stand stacked at the junctions where they start";
}

} // namespace velmora
