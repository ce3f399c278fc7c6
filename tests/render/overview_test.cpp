#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <set>

#include "render/drawing_threads.hpp"
#include "render/offscreen_dc.hpp"
#include "render/overview_marks.hpp"
#include "render/scene_renderer.hpp"
#include "sim/directions.hpp"
#include "sim/grid_city.hpp"

namespace velmora {

namespace {

// A graph-only city of 120 x 120 junctions (enough roads for several drawing
// threads) and `cars` cars piled up in few places, every state among them, so
// that marks of many colours cover one another.
void BuildCrowdedCity(CWorld& world, int cars) {
    world.m_junctions = GridCity{120, 120}.Build();
    world.m_background = Picture{64, 64, std::vector<uint32_t>(64 * 64, 0xFF8A9A7B)};
    const int junctions = static_cast<int>(world.m_junctions.size());
    for (int i = 0; i < cars; ++i) {
        const int from = (i * 7919) % junctions;
        const Junction& j = world.m_junctions[from];
        int to = -1;
        for (int slot = 0; slot < 4 && to < 0; ++slot) {
            to = j.next[(i + slot) % 4];
        }
        CCar car;
        car.m_from = from;
        car.m_to = to >= 0 ? to : from;
        car.m_distance = i % 40;
        car.m_state = i % CarState::Count;
        car.m_turnSteps = i % 6;
        world.m_cars.Append(car);
    }
}

// The whole city at a twentieth of its size, drawn on `threads` threads.
QImage Overview(const CWorld& world, std::size_t threads) {
    SetDrawingThreads(threads);
    CSceneRenderer renderer(world);
    const QRect scene(QPoint(0, 0), renderer.SceneSize());
    constexpr double kScale = 0.05;
    QImage window((scene.size() * kScale).grownBy({1, 1, 1, 1}), QImage::Format_RGB32);
    window.fill(Qt::white);
    {
        QPainter painter(&window);
        painter.scale(kScale, kScale);
        COffscreenDC dc(painter, scene);
        renderer.DrawScene(dc.Painter(), scene);
    }
    SetDrawingThreads(0);
    return window;
}

} // namespace

// Many cars and roads are drawn on several threads; however many there
// are, every pixel comes out the same, the later car's mark on top.
TEST(Overview, ThePictureIsTheSameOnAnyNumberOfThreads) {
    CWorld world;
    BuildCrowdedCity(world, 60000);
    const QImage one = Overview(world, 1);
    std::set<QRgb> colours;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            colours.insert(one.pixel(x, y));
        }
    }
    int shown = 0;
    for (int state = 0; state < CarState::Count; ++state) {
        shown += colours.contains(COverviewMarks::CarColour(state)) ? 1 : 0;
    }
    EXPECT_GE(shown, 4) << "cars of many states in sight";
    for (std::size_t threads : {2, 3, 8}) {
        const QImage many = Overview(world, threads);
        ASSERT_EQ(many.size(), one.size());
        int differ = 0;
        for (int y = 0; y < one.height(); ++y) {
            for (int x = 0; x < one.width(); ++x) {
                if (many.pixel(x, y) != one.pixel(x, y) && differ++ < 5) {
                    ADD_FAILURE() << threads << " threads differ at " << x << ", " << y;
                }
            }
        }
        EXPECT_EQ(differ, 0) << threads << " threads";
    }
}

} // namespace velmora
