#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "paint/palette.hpp"
#include "render/frame.hpp"
#include "render/offscreen_dc.hpp"
#include "render/road_tiles.hpp"
#include "render/scene_renderer.hpp"
#include "sim/grid_city.hpp"

namespace velmora {

namespace {

constexpr uint32_t kPlainGround = 0xFF94B070;

// A graph-only city: a grid of `side` × `side` junctions on a 64 × 64 map
// of plain ground, far smaller than the city.
void BuildGraphOnlyCity(CWorld& world, int side) {
    world.m_junctions = GridCity{side, side}.Build();
    world.m_background = Picture{64, 64, std::vector<uint32_t>(64 * 64, kPlainGround)};
}

// The pixel of `frame` (drawn from `area`) at map pixel `map`.
QRgb At(const QImage& frame, const QRect& area, QPoint map) {
    return frame.pixel(map - area.topLeft());
}

// Where the view is, a graph-only city shows its streets: asphalt on the
// lanes between the junctions, plain ground in the blocks.
TEST(RoadLayer, AGraphOnlyCityShowsStreetsWhereTheViewIs) {
    CWorld world;
    BuildGraphOnlyCity(world, 12);
    CSceneRenderer renderer(world);
    const GridCity grid{12, 12};
    const QPoint a(grid.X(6, 6), grid.Y(6, 6));
    const QPoint east(grid.X(7, 6), grid.Y(7, 6));
    const QPoint north(grid.X(6, 5), grid.Y(6, 5));
    const QRect area(a - QPoint(640, 400), QSize(1280, 800));
    const QImage frame = RenderFrame(renderer, area);
    const QColor asphalt = paint::Palette::kAsphalt;
    // The lane to the right of the centre line, half-way to the neighbour.
    EXPECT_EQ(At(frame, area, (a + east) / 2 + QPoint(2, 6)), asphalt.rgb());
    EXPECT_EQ(At(frame, area, (a + north) / 2 + QPoint(6, 3)), asphalt.rgb());
    EXPECT_EQ(At(frame, area, a), asphalt.rgb()) << "the plate";
    // The middle of a block is ground, not the grey beyond the map.
    const QPoint block = (a + east + north + QPoint(grid.X(7, 5), grid.Y(7, 5))) / 4;
    EXPECT_EQ(At(frame, area, block), paint::CRoadLayer::GroundColour().rgb());
}

// Tiles are painted only where the view is, and never more are kept than
// the cache holds.
TEST(RoadLayer, PaintsOnlyTheTilesInViewAndKeepsABoundedCache) {
    CWorld world;
    BuildGraphOnlyCity(world, 60);
    CRoadTiles tiles(world.m_junctions, QImage(64, 64, QImage::Format_RGB32));
    ASSERT_FALSE(tiles.Empty());
    QImage window(1280, 800, QImage::Format_RGB32);
    const QRect view(5000, 4000, 1280, 800);
    {
        QPainter painter(&window);
        painter.translate(-view.topLeft());
        tiles.Draw(painter, view);
    }
    EXPECT_LE(tiles.CachedTiles(), 12u) << "a 1280 x 800 view touches at most 4 x 3 tiles";
    for (int step = 0; step < 40; ++step) {
        QPainter painter(&window);
        const QRect moved = view.translated(step * 700, step * 300);
        painter.translate(-moved.topLeft());
        tiles.Draw(painter, moved);
    }
    EXPECT_LE(tiles.CachedTiles(), CRoadTiles::kMinCapacity);
}

// Far out, the overview's marks stand for the roads: no tile is drawn, and
// the blocks show the grey beyond the map.
TEST(RoadLayer, TheOverviewKeepsItsMarks) {
    CWorld world;
    BuildGraphOnlyCity(world, 30);
    CSceneRenderer renderer(world);
    const QRect scene(QPoint(0, 0), renderer.SceneSize());
    constexpr double kScale = 0.05;
    QImage window((scene.size() * kScale).grownBy({1, 1, 1, 1}), QImage::Format_RGB32);
    {
        QPainter painter(&window);
        painter.scale(kScale, kScale);
        COffscreenDC dc(painter, scene);
        renderer.DrawScene(dc.Painter(), scene);
    }
    const GridCity grid{30, 30};
    const QPointF block =
        QPointF(grid.X(10, 10) + grid.X(11, 11), grid.Y(10, 10) + grid.Y(11, 11)) / 2;
    EXPECT_EQ(window.pixel((block * kScale).toPoint()), COffscreenDC::kClearColour);
}

// A map that holds every junction holds its roads: nothing to add.
TEST(RoadLayer, APaintedMapNeedsNoLayer) {
    CWorld world;
    world.m_junctions = GridCity{4, 4}.Build();
    const GridCity grid{4, 4};
    const QImage map(grid.MapWidth(), grid.MapHeight(), QImage::Format_RGB32);
    EXPECT_TRUE(CRoadTiles(world.m_junctions, map).Empty());
}

// Takes away the road between junctions `a` and `b`.
void Unlink(std::vector<Junction>& junctions, int a, int b) {
    std::replace(junctions[a].next.begin(), junctions[a].next.end(), b, -1);
    std::replace(junctions[b].next.begin(), junctions[b].next.end(), a, -1);
}

// Where an edit takes a road away from a painted map, the map shows the
// graph as it now is: ground where the road was, the roads that stay; the
// picture stays as it was everywhere else.
TEST(RoadLayer, AnEditOnAPaintedMapShowsTheGraphThere) {
    constexpr uint32_t kPainted = 0xFF303030;
    CWorld world;
    const GridCity grid{4, 4};
    world.m_junctions = grid.Build();
    world.m_background = Picture{
        grid.MapWidth(), grid.MapHeight(),
        std::vector<uint32_t>(std::size_t{1} * grid.MapWidth() * grid.MapHeight(), kPainted)};
    CSceneRenderer renderer(world);
    EXPECT_TRUE(renderer.RoadsChanged().isEmpty());
    // Junction 5 is (1, 1), 6 is (2, 1) East of it.
    const QPoint a(grid.X(1, 1), grid.Y(1, 1));
    const QPoint east(grid.X(2, 1), grid.Y(2, 1));
    Unlink(world.m_junctions, 5, 6);
    const QRegion changed = renderer.RoadsChanged();
    EXPECT_TRUE(changed.contains((a + east) / 2));
    const QPoint far(grid.X(3, 3), grid.Y(3, 3));
    EXPECT_FALSE(changed.contains(far));

    const QRect area(QPoint(0, 0), QSize(grid.MapWidth(), grid.MapHeight()));
    const QImage frame = RenderFrame(renderer, area);
    EXPECT_EQ(At(frame, area, (a + east) / 2 + QPoint(2, 6)),
              paint::CRoadLayer::GroundColour().rgb());
    EXPECT_EQ(At(frame, area, a), QColor(paint::Palette::kAsphalt).rgb()) << "the plate stays";
    EXPECT_EQ(At(frame, area, far), kPainted);
    // The block beside the road, past its pavement, keeps its picture.
    const QPoint beside = (a + east) / 2 + QPoint(12, -40);
    EXPECT_FALSE(changed.contains(beside));
    EXPECT_EQ(At(frame, area, beside), kPainted);
    EXPECT_TRUE(renderer.RoadsChanged().isEmpty()) << "nothing changed since";
}

// A new city's canvas is ground all over, beyond its small map picture.
TEST(RoadLayer, ACanvasShowsGroundAllOver) {
    CWorld world;
    BuildGraphOnlyCity(world, 2);
    world.m_junctions.clear();
    CSceneRenderer renderer(world);
    const QRect area(1000, 700, 100, 100);
    EXPECT_EQ(RenderFrame(renderer, area).pixel(50, 50), COffscreenDC::kClearColour);
    renderer.SetCanvas(QSize(1500, 1000));
    EXPECT_EQ(renderer.SceneSize(), QSize(1500, 1000));
    EXPECT_EQ(RenderFrame(renderer, area).pixel(50, 50), paint::CRoadLayer::GroundColour().rgb());
}

} // namespace

} // namespace velmora
