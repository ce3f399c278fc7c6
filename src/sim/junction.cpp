/*
 * Answers a junction's right-of-way questions from its light phase, its kind and its occupancy
 * counters. IsGreen decides by the light, and IsJunctionFree by the counters that OccupancyCounter
 * hands out as pointers; CyclePhase moves the light on.
 */
#include "sim/junction.hpp"

#include <algorithm>

#include "check.hpp"
#include "sim/directions.hpp"

namespace velmora {
bool HasNeighbour(const Junction& junction) {
    return std::any_of(junction.next.begin(), junction.next.end(), [](int n) { return n != -1; });
}

void CyclePhase(Junction& junction, int event) {
    // Phase 3 wraps to 0; a phase outside 0..3 is left as it is, so cycling does not bring it back
    // into the round.
    if (event != 0 || junction.phase < 0 || junction.phase > 3) {
        return;
    }
    junction.phase = (junction.phase + 1) % 4;
}

int32_t* OccupancyCounter(Junction& junction, int turn, int heading) {
    VELMORA_CHECK(heading >= 0 && heading < 4, "a junction counter for no heading");
    switch (turn) {
    case TurnDirection::Straight:
        return &junction.straightCount[heading];
    case TurnDirection::Right:
        return &junction.rightCount[heading];
    case TurnDirection::Left:
        return &junction.leftCount[heading];
    default:
        return nullptr;
    }
}

bool IsJunctionFree(const Junction& junction, int heading, int turn) {
    if (turn != TurnDirection::Left) {
        return true;
    }
    // A left turn crosses the oncoming stream, so it waits for oncoming cars that go straight or
    // right; oncoming left turns do not hold it.
    const int opposite = OppositeHeading(heading);
    return junction.straightCount[opposite] == 0 && junction.rightCount[opposite] == 0;
}

bool IsGreen(const Junction& junction, int heading) {
    if (junction.kind == -1 || junction.phase == kDarkPhase) {
        return true;
    }
    const bool northSouth = heading == Heading::North || heading == Heading::South;
    return (junction.phase == LightPhase::GreenNorthSouth && northSouth) ||
           (junction.phase == LightPhase::GreenEastWest && !northSouth);
}

int DeriveJunctionKind(const std::array<int32_t, 4>& next) {
    int empty = 0;
    int emptySlot = -1;
    for (int k = 0; k < 4; ++k) {
        if (next[k] == -1) {
            ++empty;
            emptySlot = k;
        }
    }
    if (empty == 0) {
        return 0;
    }
    if (empty > 1) {
        return -1;
    }
    // Exactly one arm is missing here: next = {5, 8, -1, 7} has its empty slot at 2, which gives
    // kind 1.
    constexpr int kindByEmptySlot[4] = {3, 4, 1, 2};
    return kindByEmptySlot[emptySlot];
}

} // namespace velmora
