/*
 * Finds the car or junction under a point by a linear scan; where several lie within kHitRadius,
 * the lowest index wins, not the nearest.
 */
#include "sim/hit_test.hpp"

#include <cmath>

namespace velmora {

bool IsHit(int itemX, int itemY, int x, int y) {
    // Widening before the subtraction keeps far-apart coordinates from overflowing int.
    const double dx = static_cast<double>(itemX) - x;
    const double dy = static_cast<double>(itemY) - y;
    // A point exactly kHitRadius away misses.
    return std::sqrt(dx * dx + dy * dy) < kHitRadius;
}

int FindCarAt(const CFleet& cars, int x, int y) {
    for (int i = 0; i < cars.size(); ++i) {
        const CCar& car = cars[i];
        if (car.m_drawX != CCar::kNotDrawn && IsHit(car.m_drawX, car.m_drawY, x, y)) {
            return i;
        }
    }
    return -1;
}

int FindJunctionAt(const std::vector<Junction>& junctions, int x, int y) {
    for (int i = 0; i < static_cast<int>(junctions.size()); ++i) {
        if (IsHit(junctions[i].x, junctions[i].y, x, y)) {
            return i;
        }
    }
    return -1;
}

} // namespace velmora
