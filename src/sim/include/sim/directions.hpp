#pragma once

namespace velmora {

// Small integer codes shared by the whole program. They stay plain ints because
// they are stored in the 32-bit fields of cars and junctions and in world files.

// Direction of travel along an edge; the four diagonal screen directions.
namespace Heading {
constexpr int North = 0; // up and to the right
constexpr int East = 1;  // down and to the right
constexpr int South = 2; // down and to the left
constexpr int West = 3;  // up and to the left
} // namespace Heading

// The manoeuvre a car makes at the junction ahead.
namespace TurnDirection {
constexpr int Back = -1;
constexpr int Straight = 0;
constexpr int Right = 1;
constexpr int Left = 2;
} // namespace TurnDirection

// The automaton's states, numbered as its transition table numbers them.
namespace CarState {
constexpr int Driving = 0;
constexpr int WaitingBehindCar = 1;
constexpr int Approaching = 2; // driving up to the junction, which the car holds
constexpr int WaitingBeforeJunction = 3;
constexpr int AtStopLine = 4;
constexpr int TurningLeft = 5;
constexpr int TurningRight = 6;
constexpr int CrossingStraight = 7;
constexpr int Count = 8;
} // namespace CarState

// Whether a car in `state` holds a junction counter (from z4 until z6).
constexpr bool HoldsJunctionIn(int state) {
    return state >= CarState::Approaching && state <= CarState::CrossingStraight;
}

// Whether a car in `state` is on its way through a junction.
constexpr bool IsCrossingIn(int state) {
    return state >= CarState::TurningLeft && state <= CarState::CrossingStraight;
}

namespace LightPhase {
constexpr int GreenNorthSouth = 0;
constexpr int YellowNorthSouth = 1;
constexpr int GreenEastWest = 2;
constexpr int YellowEastWest = 3;
} // namespace LightPhase

// Heading of an edge from its end minus its start. A difference of 0 counts as
// non-negative, so an edge between two junctions at one point is East.
constexpr int HeadingOfDelta(int dx, int dy) {
    if (dx >= 0) {
        return dy >= 0 ? Heading::East : Heading::North;
    }
    return dy >= 0 ? Heading::South : Heading::West;
}

constexpr int OppositeHeading(int h) {
    return (h + 2) % 4;
}

// The heading of the road that a car arriving on `heading` takes with `turn`;
// a turn back names no road, and leaves the heading as it was.
constexpr int HeadingAfterTurn(int heading, int turn) {
    if (turn == TurnDirection::Right) {
        return (heading + 1) % 4;
    }
    if (turn == TurnDirection::Left) {
        return (heading + 3) % 4;
    }
    return heading;
}

// The turn that a car in crossing state `state` (5..7) makes.
constexpr int TurnOfCrossingState(int state) {
    if (state == CarState::TurningLeft) {
        return TurnDirection::Left;
    }
    return state == CarState::TurningRight ? TurnDirection::Right : TurnDirection::Straight;
}

// The turn steps that a car in `state` takes through its junction: x6 finds
// it across once it has taken them. A left turn and a straight crossing take
// 11 steps, a right turn 7; a car in any other state has none to take.
constexpr int CrossingSteps(int state) {
    if (state == CarState::CrossingStraight || state == CarState::TurningLeft) {
        return 11;
    }
    return state == CarState::TurningRight ? 7 : 0;
}

} // namespace velmora
