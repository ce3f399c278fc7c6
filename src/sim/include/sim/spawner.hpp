#pragma once

#include <cstdint>
#include <string>

namespace velmora {

class CWorld;

// Populates a world with many cars without stacking them: cars enter in
// rounds, one round every kInterval steps, and each round adds one car on
// every junction (in index order) that can take one, until `total` cars have
// been added. A junction's cars thus leave it kSpacing pixels apart, more than
// the 40 pixels at which a car waits for the one ahead. Deterministic: the
// same world and total give the same fleet at every step.
class CSpawner {
  public:
    // The most cars that one request may add, in every program.
    static constexpr int kMaxTotal = 10'000'000;
    static constexpr int kInterval = 14;
    // kInterval steps at the 3 pixels a car drives in a step.
    static constexpr int kSpacing = 42;

    explicit CSpawner(int total) : m_remaining(total) {}

    // Call before step `step` (counted from 0); adds the round due then.
    void BeforeStep(CWorld& world, int64_t step);
    bool Done() const { return m_remaining <= 0; }
    int Remaining() const { return m_remaining; }

  private:
    int m_remaining;
};

// How many cars the roads of `world` hold in queues, kCarGap pixels
// apart: on every directed edge, its length divided by the gap.
int64_t RoadCapacity(const CWorld& world);

// The steps after which the spawner has added all of `total` cars (the first
// round comes before step 1); 0 when no junction takes a car.
int64_t StepsToSpawn(const CWorld& world, int64_t total);

// A warning for a request of `total` more cars that the roads cannot hold,
// naming what they hold; empty when they fit. Beyond the capacity, cars stand
// stacked on one another at the junctions where they start.
std::string SpawnCapacityWarning(const CWorld& world, int64_t total);

} // namespace velmora
