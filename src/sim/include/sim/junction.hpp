#pragma once

#include <array>
#include <cstdint>

namespace velmora {

// The phase of a light switched off, outside its four phases: the junction
// then works as one without a light.
inline constexpr int32_t kDarkPhase = -1;

// One node of the road graph: twenty 32-bit integers, copied by value.
struct Junction {
    int32_t phase = 0; // LightPhase
    int32_t x = 0;     // centre on the map picture, in pixels
    int32_t y = 0;
    std::array<int32_t, 4> next{-1, -1, -1, -1}; // neighbour in Heading k, or -1
    int32_t kind = -1;                           // JunctionKind; -1 has no traffic light
    // Cars holding the junction, by turn and by the heading they arrived on.
    std::array<int32_t, 4> leftCount{};
    std::array<int32_t, 4> rightCount{};
    std::array<int32_t, 4> straightCount{};
};

// Whether any neighbour slot holds a junction: only then can a car start here.
bool HasNeighbour(const Junction& junction);

// Advances the light by one step of its cycle; only event 0 does anything.
void CyclePhase(Junction& junction, int event);

// The counter that a car holding the junction with `turn`, having arrived on
// `heading`, occupies; nullptr for a turn that holds no counter (Back).
int32_t* OccupancyCounter(Junction& junction, int turn, int heading);

// Whether a car on `heading` may enter with `turn`: a left turn waits while a
// car from the opposite direction holds the junction to go straight or right.
bool IsJunctionFree(const Junction& junction, int heading, int turn);

// Whether the light shows green to a car arriving on `heading`; a junction
// without a light, or with its light dark, lets everybody in.
bool IsGreen(const Junction& junction, int heading);

// JunctionKind from which neighbour slots are empty: 0 four-way, 1..4 a T
// missing South, West, North or East, -1 for anything else.
int DeriveJunctionKind(const std::array<int32_t, 4>& next);

} // namespace velmora
