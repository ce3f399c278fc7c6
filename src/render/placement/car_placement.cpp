/*
 * Works out where a car's picture is centred and which picture it is, from the car's state alone.
 * PlacementOf finds the heading of the car's edge, then either interpolates along the edge and
 * shifts to the lane, or follows a stepwise path through the junction. Turns are pieced together
 * from the straight path of the entry heading, a bend, and the straight path of the exit heading.
 * Coordinates are cut to whole pixels at fixed points, so reordering the arithmetic can move a car
 * by a pixel.
 */
#include "render/car_placement.hpp"

#include <cstdint>

#include "sim/directions.hpp"
#include "sim/edge_length.hpp"

namespace velmora {

namespace {

// The stored factors of the turn paths: 0.8, and one unit in the last place
// above the double nearest to 1.2.
constexpr double kStep = 0.8;
constexpr double kDrift = 1.2000000000000002;
// Stops the build if the literal is ever shortened to 1.2.
static_assert(kDrift > 1.2);

// Truncation toward zero, as every conversion of a path coordinate.
int Trunc(double v) {
    return static_cast<int>(v);
}

// The integer multiples 1m, 3m and 5m of a step count, formed as integers and
// then taken as doubles, which the paths scale by their factors.
struct StepMultiples {
    double m1, m3, m5;
};
StepMultiples MultiplesOf(int m) {
    return {static_cast<double>(m), static_cast<double>(3 * m), static_cast<double>(5 * m)};
}

// Offsets that put a car on the right-hand lane of its heading.
constexpr int kLaneX[4] = {5, -5, -5, 5};
// The crossing paths meet these offsets at step 5: CrossingPoint for North with X = Y = 100 gives
// (105, 105).
constexpr int kLaneY[4] = {5, 5, -5, -5};

constexpr int kPosePlain = 0;
constexpr int kPoseRightBend = 1;
constexpr int kPoseLeftBend = 2;

struct Drawn {
    MapPoint centre;
    int group;
    int pose;
    int lamp;
};

// The result must stay within 0 to 2, because a larger one would run into the pictures of the next
// pose in the slot formula.
int Lamp(const CCar& car) {
    const int lamp = car.m_lampOn ? car.m_turn : 0;
    // A car turning Back has no lamp picture in its group.
    return lamp >= 0 && lamp <= 2 ? lamp : 0;
}

Drawn OnEdge(const CCar& car, const std::vector<Junction>& junctions, int h) {
    const Junction& from = junctions[car.m_from];
    const Junction& to = junctions[car.m_to];
    // Widened to 64 bits so that the product with the distance below does not overflow an int.
    const int64_t dx = to.x - from.x;
    const int64_t dy = to.y - from.y;
    const int length = EdgeLength(dx, dy);
    int px = from.x;
    int py = from.y;
    // Junctions at the same place give length 0; the car then stays at the first one and nothing
    // is divided by zero. Multiplying before dividing matters too, as 30 / 100 alone would be 0.
    if (length > 0) {
        px = from.x + static_cast<int>(dx * car.m_distance / length);
        py = from.y + static_cast<int>(dy * car.m_distance / length);
    }
    // Relies on the order of the CarState values: states before Approaching show no lamp.
    const bool lampShown = car.m_state >= CarState::Approaching;
    return {{px + kLaneX[h], py + kLaneY[h]}, h, kPosePlain, lampShown ? Lamp(car) : 0};
}

Drawn InJunction(const CCar& car, const Junction& centre, int h) {
    const int w = EntryHeading(h, car.m_turn);
    const int n = car.m_turnSteps;
    const int X = centre.x;
    const int Y = centre.y;
    const int lamp = Lamp(car);
    if (car.m_state == CarState::CrossingStraight) {
        return {CrossingPoint(w, n, X, Y), h, kPosePlain, 0};
    }
    // Steps 0 and 1 of a turn still follow the entry heading; both bends start from its step 2.
    if (n < 2) {
        return {CrossingPoint(w, n, X, Y), w, kPosePlain, lamp};
    }
    if (car.m_state == CarState::TurningRight) {
        if (n <= 4) {
            return {RightBendPoint(w, n, X, Y), w, kPoseRightBend, lamp};
        }
        // The short right bend joins the exit path further along, hence the + 4. Entering North
        // and leaving East at (100, 100), step 4 of the bend gives (105, 112) and step 5 uses
        // straight step 9, (111, 109).
        return {CrossingPoint(h, n + 4, X, Y), h, kPosePlain, lamp};
    }
    // Crossing states other than straight and right all take the left path.
    if (n <= 8) {
        return {LeftBendPoint(w, n, X, Y), w, kPoseLeftBend, lamp};
    }
    return {CrossingPoint(h, n, X, Y), h, kPosePlain, lamp};
}

} // namespace

int EntryHeading(int heading, int turn) {
    switch (turn) {
    case TurnDirection::Right:
        // Adding 3 steps back by one without going negative: leaving on heading 0 gives 3.
        return (heading + 3) % 4;
    case TurnDirection::Left:
        return (heading + 1) % 4;
    default:
        return heading;
    }
}

MapPoint CrossingPoint(int k, int m, int X, int Y) {
    const StepMultiples s = MultiplesOf(m);
    switch (k) {
    case Heading::North:
        return {Trunc((X - 7) + s.m3 * kStep), Trunc((Y + 25) - s.m5 * kStep)};
    case Heading::East:
        return {Trunc((X - 25) + s.m5 * kStep), Trunc((Y - 1) + s.m1 * kDrift)};
    case Heading::South:
        return {Trunc((X + 7) - s.m3 * kStep), Trunc((Y - 25) + s.m5 * kStep)};
    default:
        return {Trunc((X + 25) - s.m5 * kStep), Trunc((Y + 1) - s.m1 * kDrift)};
    }
}

MapPoint RightBendPoint(int k, int n, int X, int Y) {
    // This start is already cut to whole pixels, and the sum below is cut again; for North at
    // (100, 100) it is (97, 117).
    const MapPoint p = CrossingPoint(k, 2, X, Y);
    const StepMultiples d = MultiplesOf(n - 2);
    switch (k) {
    case Heading::North:
        return {Trunc(p.x + d.m5 * kStep), Trunc(p.y - d.m3 * kStep)};
    case Heading::East:
        return {Trunc(p.x + d.m1 * kDrift), Trunc(p.y + d.m5 * kStep)};
    case Heading::South:
        return {Trunc(p.x - d.m5 * kStep), Trunc(p.y + d.m3 * kStep)};
    default:
        return {Trunc(p.x + d.m1 * kDrift), Trunc(p.y - d.m5 * kStep)};
    }
}

MapPoint LeftBendPoint(int k, int n, int X, int Y) {
    const MapPoint p = CrossingPoint(k, 2, X, Y);
    const StepMultiples d = MultiplesOf(n - 2);
    switch (k) {
    case Heading::North:
        return {Trunc(p.x - d.m3 * kStep), Trunc(p.y - d.m5 * kStep)};
    case Heading::East:
        return {Trunc(p.x + d.m5 * kStep), Trunc(p.y - d.m1 * kDrift)};
    case Heading::South:
        return {Trunc(p.x + d.m3 * kStep), Trunc(p.y + d.m5 * kStep)};
    default:
        return {Trunc(p.x - d.m5 * kStep), Trunc(p.y + d.m1 * kDrift)};
    }
}

CarPlacement PlacementOf(const CCar& car, const std::vector<Junction>& junctions) {
    const Junction& from = junctions[car.m_from];
    const Junction& to = junctions[car.m_to];
    const int h = HeadingOfDelta(to.x - from.x, to.y - from.y);
    const bool crossing = IsCrossingIn(car.m_state);
    // While crossing, m_from is the junction the car is in and m_to the next one, so h is the
    // heading it leaves on.
    const Drawn p = crossing ? InJunction(car, from, h) : OnEdge(car, junctions, h);
    // Four groups of three poses with three lamps make 36 slots a model: model 1, group 2, pose 1,
    // lamp 2 gives 36 + 18 + 3 + 2 = 59.
    return {p.centre.x, p.centre.y, 36 * car.m_model + 9 * p.group + 3 * p.pose + p.lamp};
}

} // namespace velmora
