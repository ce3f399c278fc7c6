// Any road graph the loader accepts is painted into a world that loads back
// as the same graph, shows its streets on the map, and runs.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPointF>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "load/world_loader.hpp"
#include "paint/city_graph.hpp"
#include "paint/city_map.hpp"
#include "paint/palette.hpp"
#include "paint/world_folder.hpp"
#include "paint_fixture.hpp"
#include "scratch_directory.hpp"

namespace velmora::paint {

namespace {

struct GraphCase {
    const char* name;
    CityDescription city;
};

void PrintTo(const GraphCase& c, std::ostream* out) {
    *out << c.name;
}

// A lattice of `columns` × `rows` junctions with only the lattice's roads:
// East runs down to the right, South down to the left, as in the generated
// city.
CityDescription Lattice(int columns, int rows) {
    std::vector<QPoint> points;
    std::vector<std::pair<int, int>> roads;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int i = r * columns + c;
            points.emplace_back(150 + 80 * (rows - 1) + 200 * c - 80 * r, 150 + 80 * c + 200 * r);
            if (c + 1 < columns) {
                roads.emplace_back(i, i + 1);
            }
            if (r + 1 < rows) {
                roads.emplace_back(i, i + columns);
            }
        }
    }
    return CityOf(points, roads, {0, 0});
}

std::vector<GraphCase> Graphs() {
    return {
        {"SingleRoad", CityOf({{200, 200}, {420, 300}}, {{0, 1}}, {0, 0})},
        // A loop of four with a spur out of it that ends nowhere.
        {"DeadEnd", CityOf({{300, 150}, {500, 230}, {420, 430}, {220, 350}, {620, 510}},
                           {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {2, 4}}, {0, 0})},
        {"Lattice2x2", Lattice(2, 2)},
        {"Lattice3x2", Lattice(3, 2)},
        {"Lattice4x4", Lattice(4, 4)},
        {"Lattice6x3", Lattice(6, 3)},
        // One arm in each heading: a crossing with a traffic light.
        {"FourWayJunction", CityOf({{400, 350}, {620, 440}, {310, 570}, {180, 260}, {490, 130}},
                                   {{0, 1}, {0, 2}, {0, 3}, {0, 4}}, {0, 0})},
        {"OddTown", OddTown(4, 3)},
    };
}

class AnyGraph : public testing::TestWithParam<GraphCase> {};

// Asphalt, in the open or under the shadow of a tree or building beside it.
bool IsAsphalt(uint32_t pixel) {
    QImage shaded(1, 1, QImage::Format_ARGB32);
    shaded.fill(Palette::kAsphalt);
    QPainter(&shaded).fillRect(shaded.rect(), Palette::kShadow);
    return pixel == Palette::kAsphalt.rgb() || pixel == shaded.pixel(0, 0);
}

// The lane beside the middle of each road is asphalt in the loaded map.
void ExpectStreets(const CWorld& world) {
    const Picture& map = world.m_background;
    for (std::size_t j = 0; j < world.m_junctions.size(); ++j) {
        const Junction& from = world.m_junctions[j];
        for (int n : from.next) {
            if (n == -1) {
                continue;
            }
            const Junction& to = world.m_junctions[n];
            const QPointF along(to.x - from.x, to.y - from.y);
            const QPointF lane =
                QPointF(from.x, from.y) + along / 2 +
                QPointF(-along.y(), along.x()) * (6 / std::hypot(along.x(), along.y()));
            const int x = static_cast<int>(std::floor(lane.x()));
            const int y = static_cast<int>(std::floor(lane.y()));
            ASSERT_TRUE(x >= 0 && y >= 0 && x < map.width && y < map.height);
            EXPECT_TRUE(IsAsphalt(map.pixels[y * map.width + x])) << "road " << j << " to " << n;
        }
    }
}

TEST_P(AnyGraph, PaintsAWorldThatLoadsBackAsTheSameGraphAndRuns) {
    const CityDescription& city = GetParam().city;
    const std::filesystem::path dir = ScratchDirectory(GetParam().name);
    WriteWorldFolder(city, dir);
    CWorld world;
    ASSERT_NO_THROW(LoadWorldAt(world, dir));
    const std::vector<Junction> expected = RoadGraphOf(city);
    ASSERT_EQ(world.m_junctions.size(), expected.size());
    for (std::size_t j = 0; j < expected.size(); ++j) {
        EXPECT_EQ(world.m_junctions[j].x, expected[j].x) << j;
        EXPECT_EQ(world.m_junctions[j].y, expected[j].y) << j;
        EXPECT_EQ(world.m_junctions[j].next, expected[j].next) << j;
        EXPECT_EQ(world.m_junctions[j].kind, expected[j].kind) << j;
    }
    const QSize size = MapSizeOf(city);
    EXPECT_EQ(world.m_background.width, size.width());
    EXPECT_EQ(world.m_background.height, size.height());
    ExpectStreets(world);
    EXPECT_EQ(world.Validate(), "");
    for (int step = 0; step < 1000; ++step) {
        world.Step();
    }
    EXPECT_EQ(world.Validate(), "");
    EXPECT_GT(world.m_cars.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Graphs, AnyGraph, testing::ValuesIn(Graphs()),
                         [](const testing::TestParamInfo<GraphCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

} // namespace velmora::paint
