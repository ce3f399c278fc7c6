#pragma once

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
    void BeforeStep(CWorld& world, int step);
    bool Done() const { return m_remaining <= 0; }

  private:
    int m_remaining;
};

// Puts `total` more cars on the road the same way, stepping the world until
// the last round has been added.
void SpawnCars(CWorld& world, int total);

} // namespace velmora
