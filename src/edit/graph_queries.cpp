/*
 * Answers questions about a junction table or the cars on it without changing either. A road is
 * stored at both of its ends, so Roads takes it from the lower number only, and CarsOnRoad accepts
 * a car going either way.
 */
#include "edit/graph_queries.hpp"

#include <algorithm>
#include <cmath>

namespace velmora::edit {

namespace {

// Distance from `point` to the segment from `a` to `b`.
double DistanceToRoad(const Junction& a, const Junction& b, MapPoint point) {
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double px = static_cast<double>(point.x) - a.x;
    const double py = static_cast<double>(point.y) - a.y;
    const double squared = dx * dx + dy * dy;
    // `t` is the nearest point's place along the road, held between its ends. For a road from (0,
    // 0) to (6, 8) and the point (9, 12), 150 / 100 is cut to 1, leaving (3, 4) and a distance of
    // 5. Ends at one point give 0 instead of a division by zero.
    const double t = squared == 0 ? 0 : std::clamp((px * dx + py * dy) / squared, 0.0, 1.0);
    return std::hypot(px - t * dx, py - t * dy);
}

} // namespace

bool SameRoads(const std::vector<Junction>& a, const std::vector<Junction>& b) {
    // Tables of different length are unequal, and so are the same roads under other numbers.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Junction& p, const Junction& q) {
                          return p.x == q.x && p.y == q.y && p.next == q.next;
                      });
}

std::vector<Road> Roads(const std::vector<Junction>& junctions) {
    std::vector<Road> roads;
    for (int a = 0; a < static_cast<int>(junctions.size()); ++a) {
        for (int b : junctions[a].next) {
            // Also passes over empty slots, as -1 is below every number.
            if (b > a) {
                roads.push_back({a, b});
            }
        }
    }
    return roads;
}

std::vector<int> DeadEnds(const std::vector<Junction>& junctions) {
    std::vector<int> ends;
    for (int j = 0; j < static_cast<int>(junctions.size()); ++j) {
        const auto& next = junctions[j].next;
        if (std::count(next.begin(), next.end(), -1) == 3) {
            ends.push_back(j);
        }
    }
    return ends;
}

std::optional<Road> RoadNear(const std::vector<Junction>& junctions, MapPoint point,
                             double radius) {
    std::optional<Road> nearest;
    double best = radius;
    for (const Road& road : Roads(junctions)) {
        const double distance = DistanceToRoad(junctions[road.a], junctions[road.b], point);
        // Strictly nearer: a road exactly at `radius` is not found, and of two equally near the
        // first stays.
        if (distance < best) {
            best = distance;
            nearest = road;
        }
    }
    return nearest;
}

int CarsOnRoad(const CWorld& world, int a, int b) {
    return static_cast<int>(
        std::count_if(world.m_cars.begin(), world.m_cars.end(), [&](const CCar& car) {
            return (car.m_from == a && car.m_to == b) || (car.m_from == b && car.m_to == a);
        }));
}

} // namespace velmora::edit
