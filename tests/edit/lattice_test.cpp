/*
 * Tests the grid that new junctions snap to, and the empty city an editor starts from. A Lattice
 * is either found in an existing road graph by FindLattice or made for a new city by
 * NewCityLattice; Holds, Snap and Points then answer questions about it. GridCity serves as the
 * reference, since a new city's points must be the same ones its generator uses.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "edit/lattice.hpp"
#include "edit/new_city.hpp"
#include "sim/grid_city.hpp"
#include "sim/world.hpp"

namespace velmora::edit {
namespace {

TEST(Lattice, IsFoundInAGridCityAndNotInAFreeOne) {
    const GridCity grid{6, 4};
    const std::optional<Lattice> lattice = FindLattice(grid.Build());
    ASSERT_TRUE(lattice.has_value());
    // Junction (5, 3) is the last column and row of the 6 × 4 grid. One unit beside it must
    // already fail, so Holds allows no tolerance.
    EXPECT_TRUE(lattice->Holds({grid.X(5, 3), grid.Y(5, 3)}));
    EXPECT_FALSE(lattice->Holds({grid.X(5, 3) + 1, grid.Y(5, 3)}));

    std::vector<Junction> free = grid.Build();
    // One junction off the grid is enough for FindLattice to find nothing.
    free[7].x += 3;
    EXPECT_FALSE(FindLattice(free).has_value());
    EXPECT_FALSE(FindLattice({}).has_value());
}

// The name becomes part of the test's name, so it may hold only letters and digits and must be
// unique.
struct SnapCase {
    const char* name;
    MapPoint point;
    MapPoint snapped;
};

// A new 4 × 3 city: grid point (c, r) at (300 + 200c - 90r, 120 + 60c + 150r).
const SnapCase kSnaps[] = {
    {"OnAPoint", {300, 120}, {300, 120}},
    {"NearAPoint", {510, 170}, {500, 180}},
    {"BeyondTheGridsEdge", {-500, -500}, {300, 120}},
    {"BeyondTheFarCorner", {5000, 5000}, {720, 600}},
};

class Snap : public testing::TestWithParam<SnapCase> {};

// For example, (510, 170) goes to (500, 180), which is column 1 of row 0. A point far outside goes
// to a corner: column 3, row 2 is at (300 + 600 - 180, 120 + 180 + 300) = (720, 600).
TEST_P(Snap, GoesToTheNearestGridPoint) {
    const Lattice lattice = NewCityLattice(4, 3);
    const MapPoint snapped = lattice.Snap(GetParam().point);
    EXPECT_EQ(snapped, GetParam().snapped);
    EXPECT_TRUE(lattice.Holds(snapped));
}

INSTANTIATE_TEST_SUITE_P(Points, Snap, testing::ValuesIn(kSnaps),
                         [](const auto& info) { return std::string(info.param.name); });

// Within the grid, the snapped point is the nearest of all its points.
TEST(Lattice, SnapsToTheNearestPointOfTheGrid) {
    const Lattice lattice = NewCityLattice(4, 3);
    const std::vector<MapPoint> points = lattice.Points();
    // Squared distances stay whole numbers, so they can be compared exactly and without a square
    // root.
    const auto squared = [](MapPoint a, MapPoint b) {
        return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
    };
    // Walks over the grid in tenths of a cell. Columns end at 3 and rows at 2, the last ones of a
    // 4 × 3 city.
    for (double c = 0; c <= 3; c += 0.1) {
        for (double r = 0; r <= 2; r += 0.1) {
            const MapPoint point{static_cast<int>(300 + 200 * c - 90 * r),
                                 static_cast<int>(120 + 60 * c + 150 * r)};
            int nearest = squared(point, points[0]);
            for (const MapPoint& p : points) {
                nearest = std::min(nearest, squared(point, p));
            }
            // Compares distances rather than points: halfway between two grid points either one is
            // a right answer.
            EXPECT_EQ(squared(point, lattice.Snap(point)), nearest) << point.x << ", " << point.y;
        }
    }
}

TEST(Lattice, ANewCitysPointsAreTheGeneratorsGrid) {
    const Lattice lattice = NewCityLattice(4, 3);
    const GridCity grid{4, 3};
    std::vector<MapPoint> expected;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            expected.push_back({grid.X(c, r), grid.Y(c, r)});
        }
    }
    // Order counts as well: row by row, with the column changing fastest.
    EXPECT_EQ(lattice.Points(), expected);
    // Sides out of range are brought to the nearest limit: 1 becomes the least side and 100000 the
    // greatest.
    EXPECT_EQ(NewCityLattice(1, 100000).Points().size(),
              std::size_t{kMinNewCitySide} * kMaxNewCitySide);
}

TEST(NewCity, IsEmptyWithTheSpritesOfTheCityBefore) {
    // The old city gets junctions and cars too, so that the empty lists below show they were not
    // carried over.
    CWorld before;
    before.m_carSprites[3] = Picture{2, 1, {0xFF000001, 0xFF000002}};
    before.m_junctionSprites[0] = Picture{1, 1, {0xFF123456}};
    before.m_junctions = GridCity{3, 3}.Build();
    before.CreateInitialFleet();

    CWorld world;
    FillNewCity(world, before);
    EXPECT_TRUE(world.m_junctions.empty());
    EXPECT_TRUE(world.m_cars.empty());
    EXPECT_EQ(world.m_carSprites[3].pixels, before.m_carSprites[3].pixels);
    // Unlike the car sprites, the junction sprite is not taken over; a single pixel of value 0
    // replaces it.
    EXPECT_EQ(world.m_junctionSprites[0].pixels, std::vector<uint32_t>{0});
    EXPECT_FALSE(world.m_background.empty());
    EXPECT_EQ(world.Validate(), "");
}

} // namespace
} // namespace velmora::edit
