/*
 * Renders a small made-up world and reads single pixels to check which picture is drawn where, and
 * in what order. BuildWorld gives the kinds of picture plain colours of their own, so the colour
 * of a pixel tells what lies on top; AddCars puts four cars on one edge. Most tests go through
 * Render, others draw through a COffscreenDC of their own, which copies its buffer to the target
 * when it is destroyed. The rest cover the size of the scene and its fit on a printed page.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "render/frame.hpp"
#include "render/offscreen_dc.hpp"
#include "render/page.hpp"
#include "render/scene_renderer.hpp"
#include "sim/directions.hpp"

namespace velmora {

namespace {

// These colours have full alpha, so they can be compared directly with what QImage::pixel returns.
constexpr uint32_t kMap = 0xFF405060;
constexpr uint32_t kJunction = 0xFF808080;
constexpr uint32_t kGreen = 0xFF00C000;
constexpr uint32_t kRed = 0xFFC00000;
constexpr uint32_t kYellow = 0xFFC0C000;

// A solid sprite; its top-left pixel is black, so transparent.
Picture Sprite(int w, int h, uint32_t colour) {
    Picture p{w, h, std::vector<uint32_t>(static_cast<std::size_t>(w) * h, colour)};
    p.pixels[0] = 0x00000000;
    return p;
}

// A 400 x 300 map with one junction of `kind` at (200, 150) and pictures of
// plain colours for every loaded slot.
void BuildWorld(CWorld& world, int kind) {
    world.m_background = Picture{400, 300, std::vector<uint32_t>(400 * 300, kMap)};
    // Kinds 1 and 4 get no pictures, which the tests for missing pictures rely on.
    for (int k : {0, 2, 3}) {
        world.m_junctionSprites[k] = Sprite(10, 10, kJunction);
        world.m_greenLightSprites[k] = Sprite(6, 6, kGreen);
        world.m_redLightSprites[k] = Sprite(6, 6, kRed);
        world.m_yellowLightSprites[k] = Sprite(6, 6, kYellow);
    }
    for (int slot = 0; slot < 36; ++slot) {
        // Pictures 5 and 7 of each group of nine stay empty, for example slots 5, 7, 14 and 16.
        if (slot % 9 != 5 && slot % 9 != 7) {
            // The slot number is part of the colour: slot 1 gives 0xFF000101, so a pixel tells
            // which picture was drawn.
            world.m_carSprites[slot] = Sprite(32, 32, 0xFF000100 + slot);
        }
    }
    Junction j;
    j.x = 200;
    j.y = 150;
    j.kind = kind;
    world.m_junctions.push_back(j);
}

// Junction 1 at (390, 50), North of junction 0; car 0 at its start, car 1
// 6 pixels along with its right-turn lamp lit, and two more further on.
void AddCars(CWorld& world) {
    Junction far;
    far.x = 390;
    far.y = 50;
    world.m_junctions.push_back(far);
    // Slot 0 is North, the heading in which junction 1 lies.
    world.m_junctions[0].next[0] = 1;
    const int distances[] = {0, 6, 60, 200};
    for (int distance : distances) {
        world.m_cars.Append(CCar{});
        CCar& car = world.m_cars[world.m_cars.size() - 1];
        car.m_from = 0;
        car.m_to = 1;
        car.m_distance = distance;
    }
    // In this state the lit lamp counts, so the car is drawn with slot 1 rather than slot 0.
    world.m_cars[1].m_state = 2;
    world.m_cars[1].m_lampOn = true;
    world.m_cars[1].m_turn = TurnDirection::Right;
}

// The renderer is new for each call, so changes to the world between calls are picked up. Pixel
// (0, 0) of the result is the top-left corner of `area`.
QImage Render(CWorld& world, QRect area = QRect(0, 0, 400, 300)) {
    CSceneRenderer renderer(world);
    return RenderFrame(renderer, area);
}

uint32_t At(const QImage& image, int x, int y) {
    return image.pixel(x, y);
}

} // namespace

TEST(DrawJunctions, BackgroundOffsetsByKind) {
    struct Case {
        int kind;
        int left, top; // -1: no picture
    };
    // The junction is at (200, 150), so the pictures start 60 left and 55 up for kind 0, 62 and 46
    // for kind 3, 56 and 55 for kind 2.
    const Case cases[] = {{0, 140, 95}, {3, 138, 104}, {2, 144, 95},
                          {1, -1, -1},  {4, -1, -1},   {-1, -1, -1}};
    for (const Case& c : cases) {
        CWorld world;
        BuildWorld(world, c.kind);
        world.m_junctions[0].phase = 9; // no light in the way
        const QImage frame = Render(world);
        if (c.left < 0) {
            // The range holds the places of the pictures of all three drawn kinds, so one drawn by
            // mistake at a usual offset would be found.
            for (int y = 80; y < 130; ++y) {
                for (int x = 120; x < 180; ++x) {
                    ASSERT_EQ(At(frame, x, y), kMap) << "kind " << c.kind;
                }
            }
            continue;
        }
        EXPECT_EQ(At(frame, c.left, c.top), kMap) << "transparent corner, kind " << c.kind;
        EXPECT_EQ(At(frame, c.left + 1, c.top), kJunction) << "kind " << c.kind;
        EXPECT_EQ(At(frame, c.left + 9, c.top + 9), kJunction) << "kind " << c.kind;
        // The picture is 10 pixels wide, so this is the first column to its right.
        EXPECT_EQ(At(frame, c.left + 10, c.top + 9), kMap) << "kind " << c.kind;
        EXPECT_EQ(At(frame, c.left - 1, c.top + 1), kMap) << "kind " << c.kind;
    }
}

TEST(DrawLights, PictureByPhaseAtTheSameOffset) {
    // Phases 1 and 3 are both yellow, and phase 4 shows no light, leaving the map.
    const uint32_t byPhase[] = {kGreen, kYellow, kRed, kYellow, kMap};
    for (int phase = 0; phase <= 4; ++phase) {
        CWorld world;
        BuildWorld(world, 0);
        world.m_junctions[0].x = 100;
        world.m_junctions[0].y = 150;
        world.m_junctions[0].phase = phase;
        // The light of a junction at (100, 150) covers (61, 92) to (66, 97).
        const QImage frame = Render(world);
        // The junction's own picture starts at (40, 95) and ends at x = 49, so it cannot hide the
        // light.
        EXPECT_EQ(At(frame, 62, 96), byPhase[phase]) << "phase " << phase;
        EXPECT_EQ(At(frame, 61, 92), kMap) << "transparent corner, phase " << phase;
    }
}

TEST(DrawScene, LightsOverCarsOverJunctionsAndLaterCarsOnTop) {
    CWorld world;
    BuildWorld(world, 0);
    AddCars(world);
    // Big pictures, so that everything overlaps: the junction's covers
    // (140, 95)..(259, 204), the light's (161, 92)..(220, 151). Car 0 is drawn
    // around (205, 155), car 1 around (210, 153) with its lamp picture.
    world.m_junctionSprites[0] = Sprite(120, 110, kJunction);
    world.m_greenLightSprites[0] = Sprite(60, 60, kGreen);
    const QImage frame = Render(world);
    // Drawing stores the position in the car, so it can be read only after Render. For car 1 the
    // edge length is cut to 214: x is 200 + 190 * 6 / 214 = 205, plus 5 for the lane.
    EXPECT_EQ(world.m_cars[0].m_drawX, 205);
    EXPECT_EQ(world.m_cars[0].m_drawY, 155);
    EXPECT_EQ(world.m_cars[1].m_drawX, 210);
    EXPECT_EQ(world.m_cars[1].m_drawY, 153);
    EXPECT_EQ(At(frame, 230, 180), kJunction);
    // The pictures are 32 wide, so car 0 starts near x = 189 and car 1 near 194; here only car 0
    // covers the junction. The light ends at y = 151, above this point.
    EXPECT_EQ(At(frame, 190, 160), 0xFF000100u) << "car 0 over the junction";
    EXPECT_EQ(At(frame, 200, 155), 0xFF000101u) << "car 1 over car 0";
    EXPECT_EQ(At(frame, 200, 145), kGreen) << "the light over both cars";
}

TEST(DrawScene, BlackIsTransparentAndEveryOtherColourOpaque) {
    CWorld world;
    BuildWorld(world, 0);
    world.m_junctions[0].phase = 9;
    // Pixel 1 of the picture lands at (141, 95), right beside the transparent corner.
    world.m_junctionSprites[0].pixels[1] = 0xFF010000; // very dark, not black
    const QImage frame = Render(world);
    EXPECT_EQ(At(frame, 140, 95), kMap);
    EXPECT_EQ(At(frame, 141, 95), 0xFF010000u);
}

TEST(DrawScene, TheMapIsOpaqueEvenWhereItIsBlack) {
    CWorld world;
    BuildWorld(world, -1);
    world.m_background.pixels[0] = 0x00000000; // as the reader gives black
    const QImage frame = Render(world);
    EXPECT_EQ(At(frame, 0, 0), 0xFF000000u);
}

// Where the target keeps an alpha channel, a map pixel that the reader gave
// alpha 0 must still arrive opaque, through the buffer and straight onto a
// printer alike.
class OpaqueMapTest : public ::testing::TestWithParam<std::tuple<QImage::Format, bool>> {};

TEST_P(OpaqueMapTest, BlackMapPixelsStayOpaque) {
    const auto [format, printing] = GetParam();
    CWorld world;
    BuildWorld(world, -1);
    world.m_background.pixels[0] = 0x00000000;
    CSceneRenderer renderer(world);
    QImage target(400, 300, format);
    // The target starts with alpha 0 where its format has alpha, so a map pixel that is not
    // written opaque would show.
    target.fill(Qt::transparent);
    QPainter painter(&target);
    {
        // The inner block ends the DC, and with it the copy to the target, before the painter is
        // ended.
        COffscreenDC dc(painter, target.rect(), printing);
        renderer.DrawScene(dc.Painter(), target.rect());
    }
    painter.end();
    EXPECT_EQ(target.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(target.pixel(1, 0), kMap);
}

// Four formats, each with and without printing, make eight tests.
INSTANTIATE_TEST_SUITE_P(
    Targets, OpaqueMapTest,
    ::testing::Combine(::testing::Values(QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
                                         QImage::Format_RGBA8888, QImage::Format_RGB32),
                       ::testing::Bool()));

TEST(OffscreenDC, ARepaintAreaLandsAtItsOwnLogicalPoint) {
    CWorld world;
    BuildWorld(world, 0);
    CSceneRenderer renderer(world);
    const QImage whole = RenderFrame(renderer, QRect(0, 0, 400, 300));

    QImage window(400, 300, QImage::Format_RGB32);
    window.fill(Qt::white);
    QPainter painter(&window);
    // A QRect made from two points includes both, so this one is 200 x 200.
    const QRect area(QPoint(100, 50), QPoint(299, 249));
    {
        COffscreenDC dc(painter, area);
        EXPECT_EQ(dc.Buffer().size(), QSize(200, 200));
        renderer.DrawScene(dc.Painter(), area);
        // The buffer starts at the area's corner, yet the scene is drawn in its own coordinates,
        // so buffer pixel (0, 0) is scene pixel (100, 50).
        EXPECT_EQ(dc.Buffer().pixel(0, 0), whole.pixel(100, 50));
        EXPECT_EQ(window.pixel(100, 50), QColor(Qt::white).rgb()) << "nothing before the copy";
    }
    painter.end();
    EXPECT_EQ(window.copy(area), whole.copy(area));
    // This pixel and the next lie just outside the area, which the copy must leave alone.
    EXPECT_EQ(window.pixel(99, 50), QColor(Qt::white).rgb());
    EXPECT_EQ(window.pixel(300, 250), QColor(Qt::white).rgb());
}

TEST(OffscreenDC, BeyondTheMapShowsTheClearColour) {
    CWorld world;
    BuildWorld(world, 0);
    // The area reaches 50 pixels past the 400 x 300 map both ways, so its last pixel is (449, 349)
    // and its first (350, 250) is still map.
    const QImage frame = Render(world, QRect(350, 250, 100, 100));
    EXPECT_EQ(At(frame, 99, 99), COffscreenDC::kClearColour);
    EXPECT_EQ(At(frame, 0, 0), kMap);
}

TEST(OffscreenDC, APrinterIsDrawnOnDirectly) {
    QImage page(50, 50, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    {
        COffscreenDC dc(painter, QRect(0, 0, 50, 50), true);
        // In printing mode there is no buffer, so the red square is on the page while the DC is
        // still alive.
        EXPECT_TRUE(dc.Buffer().isNull());
        dc.Painter().fillRect(QRect(10, 10, 5, 5), Qt::red);
        EXPECT_EQ(page.pixel(12, 12), QColor(Qt::red).rgb());
    }
}

TEST(DrawScene, CullingGivesTheSamePixelsAsDrawingEverything) {
    CWorld world;
    BuildWorld(world, 0);
    AddCars(world);
    const QImage whole = Render(world);
    // Several areas cut through a picture, such as the one at (160, 92) that takes only part of
    // the light, or hold a single pixel.
    const QRect areas[] = {{0, 0, 50, 50},   {150, 100, 40, 30},   {180, 180, 21, 21},
                           {199, 149, 1, 1}, {300, 200, 100, 100}, {220, 100, 60, 40},
                           {160, 92, 6, 6},  {380, 20, 20, 20}};
    for (const QRect& area : areas) {
        EXPECT_EQ(Render(world, area), whole.copy(area)) << area.x() << "," << area.y();
        // Car 3 is 200 along: 200 + 190 * 200 / 214 = 377, plus 5 for the lane. The position must
        // be updated even when the car lies outside the area.
        EXPECT_EQ(world.m_cars[3].m_drawX, 382) << "culled cars are still placed";
    }
}

TEST(SceneRenderer, TheSceneReachesEveryJunction) {
    CWorld world;
    BuildWorld(world, 0);
    EXPECT_EQ(CSceneRenderer(world).SceneSize(), QSize(400, 300)) << "junctions inside the map";
    world.m_background = Picture{8, 8, std::vector<uint32_t>(64, kMap)};
    Junction far;
    far.x = 1000;
    far.y = 700;
    world.m_junctions.push_back(far);
    // The scene extends 80 pixels past the furthest junction in each direction: 1000 + 80 by 700 +
    // 80.
    EXPECT_EQ(CSceneRenderer(world).SceneSize(), QSize(1080, 780));
}

// Only junctions beyond the map widen the scene; those near its edges do not.
TEST(SceneRenderer, TheSceneGrowsOnlyForJunctionsBeyondTheMap) {
    // A junction at x = 399 is on the last column of the map and changes nothing; at 400 it is
    // beyond, and the width becomes 480. One at -10 adds nothing on the left.
    const std::pair<QPoint, QSize> cases[] = {
        {{390, 150}, {400, 300}}, {{200, 290}, {400, 300}}, {{399, 299}, {400, 300}},
        {{400, 150}, {480, 300}}, {{200, 300}, {400, 380}}, {{-10, 150}, {400, 300}},
    };
    for (const auto& [at, size] : cases) {
        CWorld world;
        BuildWorld(world, 0);
        world.m_junctions[0].x = at.x();
        world.m_junctions[0].y = at.y();
        EXPECT_EQ(CSceneRenderer(world).SceneSize(), size) << at.x() << ", " << at.y();
    }
}

// The 400 x 300 scene fills the page's width or its height, whichever is
// reached first, from the top-left corner; the rest of the page stays blank.
TEST(DrawSceneOnPage, ScalesTheSceneToFitThePageKeepingItsProportions) {
    // The scale is the smaller of width / 400 and height / 300. A page of 1200 x 600 allows 3 and
    // 2, so the scene is drawn at 2, as 800 x 600.
    const std::pair<QSize, QSize> cases[] = {
        {{200, 300}, {200, 150}}, {{1200, 600}, {800, 600}}, {{800, 600}, {800, 600}},
        {{400, 900}, {400, 300}}, {{100, 100}, {100, 75}},
    };
    for (const auto& [page, drawn] : cases) {
        CWorld world;
        // Without junction pictures or lights the drawn part is map colour throughout, so its
        // corners can be compared with kMap.
        BuildWorld(world, -1);
        CSceneRenderer renderer(world);
        QImage paper(page, QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter painter(&paper);
        velmora::DrawSceneOnPage(renderer, painter, page);
        painter.end();
        const QString name = QString("page %1 x %2").arg(page.width()).arg(page.height());
        EXPECT_EQ(At(paper, drawn.width() - 1, drawn.height() - 1), kMap) << name.toStdString();
        EXPECT_EQ(At(paper, 0, 0), kMap) << name.toStdString();
        // A blank strip exists only on the side where the page is larger than the scene, so each
        // side is checked only then.
        if (drawn.width() < page.width()) {
            EXPECT_EQ(At(paper, drawn.width(), 0), 0xFFFFFFFFu) << name.toStdString();
        }
        if (drawn.height() < page.height()) {
            EXPECT_EQ(At(paper, 0, drawn.height()), 0xFFFFFFFFu) << name.toStdString();
        }
    }
}
} // namespace velmora
