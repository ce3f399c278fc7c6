#include "live_cars.hpp"

#include <algorithm>
#include <cmath>

#include "graph_steps.hpp"
#include "sim/directions.hpp"
#include "sim/edge_length.hpp"
#include "sim/road_rules.hpp"

namespace velmora::edit {

namespace {

int RoadLength(const std::vector<Junction>& junctions, int from, int to) {
    const Junction& a = junctions[from];
    const Junction& b = junctions[to];
    return EdgeLength(int64_t{b.x} - a.x, int64_t{b.y} - a.y);
}

// How far along the road from `u` to `v` the point nearest to `c` lies, in pixels.
double Along(const Junction& u, const Junction& v, const Junction& c) {
    const double dx = static_cast<double>(v.x) - u.x;
    const double dy = static_cast<double>(v.y) - u.y;
    const double length = std::hypot(dx, dy);
    return ((static_cast<double>(c.x) - u.x) * dx + (static_cast<double>(c.y) - u.y) * dy) / length;
}

// Where a car stands in the graph an edit leaves.
struct Place {
    int from = 0;
    int to = 0;
    int distance = 0;
};

// The place on `path` (junctions of `after`, from the car's old road's start
// to its end) of a car that stood `distance` along the old road, `length`
// long. The car keeps its distance to the junction ahead, or, crossing the
// junction behind, from that one; a car holding the junction ahead goes onto
// the last piece, one crossing the junction behind onto the first.
Place PlaceOnPath(const CCar& car, const std::vector<Junction>& after, const std::vector<int>& path,
                  int length) {
    const int now = RoadLength(after, path.front(), path.back());
    if (path.size() == 2 && now == length) {
        return {path[0], path[1], car.m_distance};
    }
    const int last = static_cast<int>(path.size()) - 2;
    const Junction& u = after[path.front()];
    const Junction& v = after[path.back()];
    const int along = IsCrossingIn(car.m_state) ? car.m_distance : car.m_distance + now - length;
    int piece = 0;
    if (car.HoldsJunction() && !IsCrossingIn(car.m_state)) {
        piece = last;
    } else if (!IsCrossingIn(car.m_state)) {
        while (piece < last && Along(u, v, after[path[piece + 1]]) <= along) {
            ++piece;
        }
    }
    Place place{path[piece], path[piece + 1], 0};
    const int pieceLength = RoadLength(after, place.from, place.to);
    if (piece == 0) {
        place.distance = along;
    } else if (piece == last) {
        place.distance = pieceLength - (now - along);
    } else {
        place.distance = along - static_cast<int>(std::lround(Along(u, v, after[place.from])));
    }
    place.distance = std::clamp(place.distance, 0, std::max(0, pieceLength - kStopLine));
    return place;
}

} // namespace

CRoadFate::CRoadFate(const std::vector<Junction>& before, const std::vector<Junction>& after,
                     std::vector<int> number)
    : m_before(before), m_after(after), m_number(std::move(number)), m_new(after.size(), true) {
    for (const int n : m_number) {
        if (n >= 0) {
            m_new[n] = false;
        }
    }
}

bool CRoadFate::SplitsRoad(int c, int u, int v) const {
    if (!m_new[c]) {
        return false;
    }
    const Junction& a = m_after[u];
    const Junction& b = m_after[v];
    const Junction& p = m_after[c];
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double length = std::hypot(dx, dy);
    // A split point is the road's nearest whole pixel: within a pixel of it.
    const double off =
        std::abs((static_cast<double>(p.x) - a.x) * dy - (static_cast<double>(p.y) - a.y) * dx) /
        length;
    const double along = Along(a, b, p);
    return off <= 1 && along > 0 && along < length;
}

std::vector<int> CRoadFate::Path(int from, int to) const {
    const int u = m_number[from];
    const int v = m_number[to];
    if (u < 0 || v < 0) {
        return {};
    }
    const int slot = SlotOf(m_after[u], m_after[v]);
    if (slot < 0) {
        return {};
    }
    std::vector<int> path{u};
    for (int c = m_after[u].next[slot]; c != -1; c = m_after[c].next[slot]) {
        path.push_back(c);
        if (c == v) {
            return path;
        }
        if (!SplitsRoad(c, u, v)) {
            break;
        }
    }
    return {};
}

bool CRoadFate::Unchanged(int j) const {
    const int now = m_number[j];
    if (now < 0) {
        return false;
    }
    const Junction& old = m_before[j];
    const Junction& junction = m_after[now];
    if (old.x != junction.x || old.y != junction.y) {
        return false;
    }
    for (int slot = 0; slot < 4; ++slot) {
        const int n = old.next[slot];
        if (n == -1) {
            if (junction.next[slot] != -1) {
                return false;
            }
            continue;
        }
        const std::vector<int> path = Path(j, n);
        if (path.size() < 2 || junction.next[slot] != path[1]) {
            return false;
        }
    }
    return true;
}

void RemoveCarsOffGraph(CCommandContext& context, const CRoadFate& fate) {
    const CFleet& cars = context.World().m_cars;
    for (int i = cars.size() - 1; i >= 0; --i) {
        if (fate.Path(cars[i].m_from, cars[i].m_to).empty()) {
            context.RemoveCar(i);
        }
    }
}

void ReleaseChangedJunctions(CWorld& world, const CRoadFate& fate) {
    for (CCar& car : world.m_cars) {
        if (!car.HoldsJunction() || fate.Unchanged(car.m_heldJunction)) {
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

void FollowGraph(CWorld& world, const CRoadFate& fate) {
    std::vector<Place> places;
    places.reserve(world.m_cars.size());
    for (const CCar& car : world.m_cars) {
        places.push_back(PlaceOnPath(car, fate.After(), fate.Path(car.m_from, car.m_to),
                                     RoadLength(fate.Before(), car.m_from, car.m_to)));
    }
    int i = 0;
    for (CCar& car : world.m_cars) {
        const Place& place = places[i++];
        car.m_from = place.from;
        car.m_to = place.to;
        car.m_distance = place.distance;
        if (car.m_heldJunction >= 0) {
            car.m_heldJunction = fate.Number(car.m_heldJunction);
        }
        if (car.m_heldJunction < 0) {
            car.m_heldHeading = -1;
        }
    }
    world.m_junctions = fate.After();
    world.m_cars.Reindex();
}

} // namespace velmora::edit
