/*
 * Carries the cars over from one junction table to the next in three passes that share `number`,
 * the map from old junction numbers to new. RemoveCarsOffGraph goes first, because FollowGraph
 * indexes the new table with every remaining car's road. ReleaseChangedJunctions must also precede
 * FollowGraph, as it compares the world's old table with `after`, and FollowGraph replaces that
 * table.
 */
#include "live_cars.hpp"

#include <algorithm>

#include "sim/directions.hpp"
#include "sim/edge_length.hpp"
#include "sim/road_rules.hpp"

namespace velmora::edit {

namespace {

bool Linked(const Junction& junction, int other) {
    return std::find(junction.next.begin(), junction.next.end(), other) != junction.next.end();
}

int RoadLength(const std::vector<Junction>& junctions, int from, int to) {
    const Junction& a = junctions[from];
    const Junction& b = junctions[to];
    return EdgeLength(int64_t{b.x} - a.x, int64_t{b.y} - a.y);
}

// Whether junction `j` of `before` keeps its place and its arms in `after`.
bool Unchanged(const std::vector<Junction>& before, const std::vector<Junction>& after,
               const std::vector<int>& number, int j) {
    if (number[j] < 0) {
        return false;
    }
    const Junction& old = before[j];
    const Junction& now = after[number[j]];
    if (old.x != now.x || old.y != now.y) {
        return false;
    }
    for (int slot = 0; slot < 4; ++slot) {
        // A neighbour that leaves is numbered -1, just like an empty arm, so the comparison below
        // alone would take a lost road for an unchanged slot.
        const int n = old.next[slot];
        if (n != -1 && number[n] < 0) {
            return false;
        }
        if ((n == -1 ? -1 : number[n]) != now.next[slot]) {
            return false;
        }
    }
    return true;
}

} // namespace

void RemoveCarsOffGraph(CCommandContext& context, const std::vector<Junction>& after,
                        const std::vector<int>& number) {
    const CFleet& cars = context.World().m_cars;
    for (int i = cars.size() - 1; i >= 0; --i) {
        const int from = number[cars[i].m_from];
        const int to = number[cars[i].m_to];
        // The sign tests come first, since a junction that leaves has no entry in `after`. Only
        // the car's own direction, from → to, is looked up.
        if (from < 0 || to < 0 || !Linked(after[from], to)) {
            context.RemoveCar(i);
        }
    }
}

void ReleaseChangedJunctions(CWorld& world, const std::vector<Junction>& after,
                             const std::vector<int>& number) {
    for (CCar& car : world.m_cars) {
        if (!car.HoldsJunction() ||
            Unchanged(world.m_junctions, after, number, car.m_heldJunction)) {
            continue;
        }
        car.ReleaseJunction();
        car.m_state = CarState::Driving;
        car.m_turnSteps = 0;
        // A free car's turn is the last it crossed with, never back.
        if (car.m_turn == TurnDirection::Back) {
            car.m_turn = TurnDirection::Straight;
        }
    }
}

void FollowGraph(CWorld& world, std::vector<Junction> after, const std::vector<int>& number) {
    for (CCar& car : world.m_cars) {
        // Measured before the renumbering below, while m_from and m_to still index the old table.
        const int oldLength = RoadLength(world.m_junctions, car.m_from, car.m_to);
        car.m_from = number[car.m_from];
        car.m_to = number[car.m_to];
        if (car.m_heldJunction >= 0) {
            car.m_heldJunction = number[car.m_heldJunction];
        }
        // Without a held junction there is no held heading either.
        if (car.m_heldJunction < 0) {
            car.m_heldHeading = -1;
        }
        const int length = RoadLength(after, car.m_from, car.m_to);
        if (length == oldLength) {
            continue;
        }
        // Adding the difference keeps the way left to the junction ahead: at 70 of 100 pixels, a
        // road grown to 120 puts the car at 90, still 30 short. A car crossing in keeps its
        // distance from the junction behind.
        if (!IsCrossingIn(car.m_state)) {
            car.m_distance += length - oldLength;
        }
        // The inner max keeps the upper bound from falling below 0 on a road shorter than
        // kStopLine.
        car.m_distance = std::clamp(car.m_distance, 0, std::max(0, length - kStopLine));
    }
    // Replaced only after the loop, which reads old lengths from it for each car.
    world.m_junctions = std::move(after);
    world.m_cars.Reindex();
}

} // namespace velmora::edit
