/*
 * Converts between map pixels and the oblique lattice on which the grid city is laid out. PointAt
 * goes from column and row to pixels; Snap and Holds go back by solving the same two equations
 * through kDeterminant, Snap in doubles to find a near point and Holds in exact integers.
 * LatticeOf takes the lattice from a grid, while FindLattice tries to recognise one in loose
 * junctions.
 */
#include "edit/lattice.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::edit {

namespace {

// Lattice point (c, r) is origin + c × East + r × South, the steps of the
// grid city from a column to the next and from a row to the one below.
constexpr int64_t kEastX = GridCity::kEastStepX;
constexpr int64_t kEastY = GridCity::kEastStepY;
constexpr int64_t kSouthX = -GridCity::kNorthStepX;
constexpr int64_t kSouthY = -GridCity::kNorthStepY;
constexpr int64_t kDeterminant = kEastX * kSouthY - kSouthX * kEastY;

MapPoint PointAt(MapPoint origin, int64_t c, int64_t r) {
    return {static_cast<int>(origin.x + c * kEastX + r * kSouthX),
            static_cast<int>(origin.y + c * kEastY + r * kSouthY)};
}

} // namespace

MapPoint Lattice::Snap(MapPoint point) const {
    const double dx = static_cast<double>(point.x) - origin.x;
    const double dy = static_cast<double>(point.y) - origin.y;
    // Cramer's rule for dx = c × kEastX + r × kSouthX and dy = c × kEastY + r × kSouthY; c and r
    // are fractional between lattice points.
    const double c = (dx * kSouthY - dy * kSouthX) / static_cast<double>(kDeterminant);
    const double r = (dy * kEastX - dx * kEastY) / static_cast<double>(kDeterminant);
    // The lattice is oblique: the nearest point is one of the four corners
    // of the cell the point lies in.
    MapPoint best = origin;
    double bestSquared = std::numeric_limits<double>::max();
    for (int i = 0; i < 4; ++i) {
        // The corners come as (0,0), (1,0), (0,1), (1,1): bit 0 of i adds a column, bit 1 a row.
        int64_t cc = static_cast<int64_t>(std::floor(c)) + (i & 1);
        int64_t rr = static_cast<int64_t>(std::floor(r)) + (i >> 1);
        // A lattice with a size keeps the result inside the city, so rows must be positive
        // whenever columns is.
        if (columns > 0) {
            cc = std::clamp<int64_t>(cc, 0, columns - 1);
            rr = std::clamp<int64_t>(rr, 0, rows - 1);
        }
        const MapPoint candidate = PointAt(origin, cc, rr);
        const double ex = static_cast<double>(candidate.x) - point.x;
        const double ey = static_cast<double>(candidate.y) - point.y;
        if (ex * ex + ey * ey < bestSquared) {
            bestSquared = ex * ex + ey * ey;
            best = candidate;
        }
    }
    return best;
}

bool Lattice::Holds(MapPoint point) const {
    // Whole steps leave no remainder on either side of the origin. The size is not looked at, so
    // points beyond the city's edge hold too.
    const int64_t dx = int64_t{point.x} - origin.x;
    const int64_t dy = int64_t{point.y} - origin.y;
    return (dx * kSouthY - dy * kSouthX) % kDeterminant == 0 &&
           (dy * kEastX - dx * kEastY) % kDeterminant == 0;
}

std::vector<MapPoint> Lattice::Points() const {
    std::vector<MapPoint> points;
    // Row by row: point (c, r) is at index r × columns + c.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            points.push_back(PointAt(origin, c, r));
        }
    }
    return points;
}

Lattice LatticeOf(const GridCity& grid) {
    return {{grid.X(0, 0), grid.Y(0, 0)}, grid.columns, grid.rows};
}

std::optional<Lattice> FindLattice(const std::vector<Junction>& junctions) {
    if (junctions.size() < 2) {
        return std::nullopt;
    }
    // Any lattice point can serve as origin, since two of them differ by whole steps.
    const Lattice lattice{{junctions[0].x, junctions[0].y}};
    for (const Junction& junction : junctions) {
        if (!lattice.Holds({junction.x, junction.y})) {
            return std::nullopt;
        }
    }
    return lattice;
}

} // namespace velmora::edit
