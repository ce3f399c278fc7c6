/*
 * Finds where a straight road drawn between two junctions meets the existing graph. The first pass
 * collects junctions lying on it, the second the roads that cross it between their ends, and the
 * result is sorted by distance from the start. Side tests use exact 64-bit integers; doubles come
 * in only for the fractions along the roads.
 */
#include "crossings.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmora::edit {

namespace {

struct Vec {
    int64_t x;
    int64_t y;
};

Vec Between(const Junction& a, const Junction& b) {
    return {int64_t{b.x} - a.x, int64_t{b.y} - a.y};
}

int64_t Cross(Vec a, Vec b) {
    return a.x * b.y - a.y * b.x;
}

int64_t Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}

// Whether point `p` (from the road's start) lies strictly inside road `d`.
bool Inside(Vec p, Vec d) {
    // A zero cross product puts `p` on the road's line, and the dot products bound it between the
    // ends. For d = (4, 2) and p = (2, 1) they are 10 and 20, so p is inside, halfway along.
    return Cross(p, d) == 0 && Dot(p, d) > 0 && Dot(p, d) < Dot(d, d);
}

} // namespace

std::vector<Crossing> CrossingsOf(const std::vector<Junction>& junctions, int from, int to,
                                  std::string& refusal) {
    const Junction& p = junctions[from];
    const Vec d = Between(p, junctions[to]);
    const double squared = static_cast<double>(Dot(d, d));
    std::vector<Crossing> crossings;
    const int count = static_cast<int>(junctions.size());
    for (int j = 0; j < count; ++j) {
        const Vec at = Between(p, junctions[j]);
        if (j != from && j != to && Inside(at, d)) {
            crossings.push_back({static_cast<double>(Dot(at, d)) / squared, j, -1, -1, {}});
        }
    }
    for (int a = 0; a < count; ++a) {
        for (int b : junctions[a].next) {
            // b < a skips the second copy of a two-way road and also the empty slots, which hold
            // -1.
            if (b < a || a == from || a == to || b == from || b == to) {
                continue;
            }
            const Vec pa = Between(p, junctions[a]);
            const Vec e = Between(junctions[a], junctions[b]);
            const int64_t denominator = Cross(d, e);
            if (denominator == 0) {
                const Vec pb = Between(p, junctions[b]);
                // Parallel roads matter only on the same line and with overlapping spans; merely
                // touching at an end is no overlap.
                if (Cross(pa, d) == 0 && std::max(Dot(pa, d), Dot(pb, d)) > 0 &&
                    std::min(Dot(pa, d), Dot(pb, d)) < Dot(d, d)) {
                    refusal = "the road would run along the road between junction " +
                              std::to_string(a) + " and junction " + std::to_string(b);
                    return {};
                }
                continue;
            }
            // Strictly inside both: a crossing at a junction is found above.
            const double t = static_cast<double>(Cross(pa, e)) / static_cast<double>(denominator);
            const double u = static_cast<double>(Cross(pa, d)) / static_cast<double>(denominator);
            if (t <= 0 || t >= 1 || u <= 0 || u >= 1) {
                continue;
            }
            const MapPoint point{static_cast<int>(std::lround(p.x + t * static_cast<double>(d.x))),
                                 static_cast<int>(std::lround(p.y + t * static_cast<double>(d.y)))};
            crossings.push_back({t, -1, a, b, point});
        }
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& l, const Crossing& r) { return l.along < r.along; });
    return crossings;
}

} // namespace velmora::edit
