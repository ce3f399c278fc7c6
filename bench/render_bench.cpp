// One repaint of a 1280 x 800 view, through the off-screen buffer, and one
// whole tick (a step and a repaint) on large cities.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "load/car_sprites.hpp"
#include "load/junction_sprites.hpp"
#include "load/world_loader.hpp"
#include "paint/city_plan.hpp"
#include "paint/world_folder.hpp"
#include "render/inspect_overlay.hpp"
#include "render/offscreen_dc.hpp"
#include "render/road_tiles.hpp"
#include "render/scene_renderer.hpp"
#include "sim/explanation.hpp"
#include "sim/grid_city.hpp"
#include "sim/spawner.hpp"
#include "sim/world.hpp"

namespace velmora {

namespace {

const std::filesystem::path kDefaultWorld = VELMORA_DEFAULT_WORLD;
const QSize kView(1280, 800);

// Repaints `area` as the window does, with whatever `over` draws on the scene.
void Repaint(CSceneRenderer& renderer, QImage& window, const QRect& area,
             const std::function<void(QPainter&)>& over = {}) {
    QPainter painter(&window);
    painter.translate(-area.topLeft());
    COffscreenDC dc(painter, area);
    renderer.DrawScene(dc.Painter(), area);
    if (over) {
        over(dc.Painter());
    }
}

void Run(CWorld& world, CSpawner& spawner, int steps) {
    for (int step = 0; step < steps || !spawner.Done(); ++step) {
        spawner.BeforeStep(world, step);
        world.Step();
    }
}

// A square grid city of `side` x `side` junctions with the default world's
// sprites and `cars` cars; its map is a plain picture that reaches to the
// bottom-right corner of `view`.
void BuildGridCity(CWorld& world, int side, int cars, const QRect& view) {
    world.m_junctions = GridCity{side, side}.Build();
    LoadJunctionSprites(world, kDefaultWorld);
    LoadCarSprites(world, kDefaultWorld, kCarModel);
    const int width = view.right() + 1;
    const int height = view.bottom() + 1;
    world.m_background = Picture{
        width, height, std::vector<uint32_t>(static_cast<std::size_t>(width) * height, 0xFF8A9A7B)};
    CSpawner spawner(cars);
    Run(world, spawner, 100);
}

QRect CentredView(int side) {
    const GridCity city{side, side};
    return QRect(QPoint(city.MapWidth() / 2, city.MapHeight() / 2) - QPoint(640, 400), kView);
}

void BM_RepaintDefaultCity(benchmark::State& state) {
    CWorld world;
    LoadWorld(world, kDefaultWorld);
    CSpawner none(0);
    Run(world, none, 300);
    CSceneRenderer renderer(world);
    const QRect area = QRect(QPoint(0, 0), kView) & QRect(QPoint(0, 0), renderer.MapSize());
    QImage window(area.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        Repaint(renderer, window, area);
    }
}

// Repaints, after a step each when `step` is set, the middle of a city of
// range(0) x range(0) junctions with range(1) cars.
void RunGridCity(benchmark::State& state, bool step) {
    const int side = static_cast<int>(state.range(0));
    const QRect area = CentredView(side);
    CWorld world;
    BuildGridCity(world, side, static_cast<int>(state.range(1)), area);
    CSceneRenderer renderer(world);
    QImage window(kView, QImage::Format_RGB32);
    for (auto _ : state) {
        if (step) {
            world.Step();
        }
        Repaint(renderer, window, area);
    }
}

// A tick with every car coloured by its reason, as the window draws it: the
// step, every car's explanation and the legend's counts, the repaint, the
// badges and the legend.
void BM_TickGridCityColouredByReason(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const QRect area = CentredView(side);
    CWorld world;
    BuildGridCity(world, side, static_cast<int>(state.range(1)), area);
    CSceneRenderer renderer(world);
    QImage window(kView, QImage::Format_RGB32);
    std::vector<velmora::Explanation> explanations;
    for (auto _ : state) {
        world.Step();
        velmora::ExplainAll(world, explanations);
        const velmora::ReasonCounts counts = velmora::CountReasons(explanations);
        Repaint(renderer, window, area, [&](QPainter& painter) {
            velmora::DrawReasonBadges(painter, world, explanations, area);
            velmora::DrawReasonLegend(painter, area.topLeft() + QPoint(10, 10), counts);
        });
    }
}

void BM_RepaintGridCity(benchmark::State& state) {
    RunGridCity(state, false);
}
void BM_TickGridCity(benchmark::State& state) {
    RunGridCity(state, true);
}

// Repaints a whole city of range(0) x range(0) junctions with range(1) cars,
// zoomed out until it fits the view: the overview of roads and marks. With
// `fromFrame` set, the cars are not placed again: the repaint of a zoom or a
// scroll while a step is being taken.
void RunFittedGridCity(benchmark::State& state, bool fromFrame) {
    const int side = static_cast<int>(state.range(0));
    CWorld world;
    BuildGridCity(world, side, static_cast<int>(state.range(1)), QRect(0, 0, 64, 64));
    CSceneRenderer renderer(world);
    renderer.TakeFrame();
    const QRect scene(QPoint(0, 0), renderer.SceneSize());
    const double scale =
        std::min(double(kView.width()) / scene.width(), double(kView.height()) / scene.height());
    QImage window(kView, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&window);
        painter.scale(scale, scale);
        COffscreenDC dc(painter, scene);
        if (fromFrame) {
            renderer.DrawFrame(dc.Painter(), scene);
        } else {
            renderer.DrawScene(dc.Painter(), scene);
        }
    }
}

void BM_RepaintFittedGridCity(benchmark::State& state) {
    RunFittedGridCity(state, false);
}
void BM_RepaintFittedGridCityFromFrame(benchmark::State& state) {
    RunFittedGridCity(state, true);
}

// Taking the frame of a city of range(0) x range(0) junctions with range(1)
// cars: every car placed, as every repaint does while no step is being taken.
void BM_TakeFrameGridCity(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    CWorld world;
    BuildGridCity(world, side, static_cast<int>(state.range(1)), QRect(0, 0, 64, 64));
    CSceneRenderer renderer(world);
    for (auto _ : state) {
        renderer.TakeFrame();
    }
}

// A graph-only city of `side` x `side` junctions as the generator writes it
// (a small plain map, transparent junction pictures), loaded with `cars` cars.
void LoadGraphOnlyCity(CWorld& world, int side, int cars) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("velmora-bench-graph-only-" + std::to_string(::getpid()));
    paint::WriteWorldFolder(paint::DescribeCity(paint::PlanCity(side, side)), dir,
                            paint::MapPicture::GraphOnly);
    LoadWorld(world, dir);
    std::filesystem::remove_all(dir);
    CSpawner spawner(cars);
    Run(world, spawner, 100);
}

// Repaints, after a step each when `step` is set, the middle of a
// graph-only city of range(0) x range(0) junctions with range(1) cars at
// 100 %, its streets drawn from tiles already painted.
void RunGraphOnlyCity(benchmark::State& state, bool step) {
    const int side = static_cast<int>(state.range(0));
    CWorld world;
    LoadGraphOnlyCity(world, side, static_cast<int>(state.range(1)));
    CSceneRenderer renderer(world);
    const QRect area = CentredView(side);
    QImage window(kView, QImage::Format_RGB32);
    Repaint(renderer, window, area);
    for (auto _ : state) {
        if (step) {
            world.Step();
        }
        Repaint(renderer, window, area);
    }
}

void BM_RepaintGraphOnlyCity(benchmark::State& state) {
    RunGraphOnlyCity(state, false);
}
void BM_TickGraphOnlyCity(benchmark::State& state) {
    RunGraphOnlyCity(state, true);
}

// Painting one tile of a graph-only city's streets, when the view first
// reaches it.
void BM_PaintRoadTileCold(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    CWorld world;
    LoadGraphOnlyCity(world, side, 0);
    const QImage map = WrapPicture(world.m_background, QImage::Format_RGB32);
    CRoadTiles tiles(world.m_junctions, map);
    const QPoint middle = CentredView(side).center() / paint::CRoadLayer::kTileSide;
    for (auto _ : state) {
        tiles.Clear();
        benchmark::DoNotOptimize(tiles.Tile(middle).constBits());
    }
}

// Drawing the streets of a 1280 x 800 view from tiles already painted.
void BM_DrawRoadTilesWarm(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    CWorld world;
    LoadGraphOnlyCity(world, side, 0);
    const QImage map = WrapPicture(world.m_background, QImage::Format_RGB32);
    CRoadTiles tiles(world.m_junctions, map);
    const QRect area = CentredView(side);
    QImage window(kView, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&window);
        painter.translate(-area.topLeft());
        tiles.Draw(painter, area);
    }
}

} // namespace

BENCHMARK(BM_RepaintDefaultCity)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintGridCity)->Args({50, 10000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickGridCity)->Args({100, 100000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickGridCityColouredByReason)->Args({100, 100000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintFittedGridCity)
    ->Args({100, 100000})
    ->Args({316, 1000000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintFittedGridCityFromFrame)
    ->Args({100, 100000})
    ->Args({316, 1000000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TakeFrameGridCity)
    ->Args({100, 100000})
    ->Args({316, 1000000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintGraphOnlyCity)->Args({100, 100000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickGraphOnlyCity)->Args({100, 100000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintRoadTileCold)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawRoadTilesWarm)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace velmora

// Text (the legend's) needs the font database, which only a GUI application
// provides; the offscreen platform needs no display.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
