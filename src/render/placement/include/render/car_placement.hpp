#pragma once

#include <vector>

#include "sim/car.hpp"
#include "sim/junction.hpp"

namespace velmora {

// Where a car is drawn and with which picture, as pure integer and IEEE
// double arithmetic: the window, the headless runner and the tests all use
// this very code, so they agree to the last pixel.

struct MapPoint {
    int x = 0;
    int y = 0;
    bool operator==(const MapPoint&) const = default;
};

struct CarPlacement {
    int cx = 0; // centre of the car's picture, in map pixels
    int cy = 0;
    int slot = 0; // 36 * model + 9 * group + 3 * pose + lamp
};

// The heading on which a car entered the junction it is crossing, from the
// heading it leaves on and its turn.
int EntryHeading(int heading, int turn);

// The straight path through a junction centred at (X, Y) for heading k,
// m steps in.
MapPoint CrossingPoint(int k, int m, int X, int Y);
// The bends of a right (2 <= n <= 4) and a left (2 <= n <= 8) turn, which
// leave the straight path of the entry heading at its step 2.
MapPoint RightBendPoint(int k, int n, int X, int Y);
MapPoint LeftBendPoint(int k, int n, int X, int Y);

// The centre and picture slot of a car in its present state.
CarPlacement PlacementOf(const CCar& car, const std::vector<Junction>& junctions);

} // namespace velmora
