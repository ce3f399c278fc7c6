#pragma once

#include <algorithm>
#include <cmath>

namespace velmora::osm {

// A point on the ground in metres: x to the east, y to the north.
struct Vec2 {
    double x = 0;
    double y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, double f) {
    return {a.x * f, a.y * f};
}
inline double Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline double Distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Distance from `p` to the segment from `a` to `b` (to `a` when they meet).
inline double DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const double squared = Dot(ab, ab);
    if (squared == 0) {
        return Distance(p, a);
    }
    const double t = std::clamp(Dot(p - a, ab) / squared, 0.0, 1.0);
    return Distance(p, a + ab * t);
}

// Distance from `p` to the polyline `points[0..count)`.
inline double DistanceToPolyline(Vec2 p, const Vec2* points, std::size_t count) {
    double best = Distance(p, points[0]);
    for (std::size_t i = 1; i < count; ++i) {
        best = std::min(best, DistanceToSegment(p, points[i - 1], points[i]));
    }
    return best;
}

inline double PolylineLength(const Vec2* points, std::size_t count) {
    double length = 0;
    for (std::size_t i = 1; i < count; ++i) {
        length += Distance(points[i - 1], points[i]);
    }
    return length;
}

} // namespace velmora::osm
