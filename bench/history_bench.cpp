// Going back in time: one step back, and a car's lines re-run from the
// history (200 steps, and the whole history the window shows piece by piece),
// on the bundled city (its nine cars, and 300 more spawned as the
// runner's --spawn does) and on a generated 100 x 100 city with 100,000 cars.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>

#include "load/world_loader.hpp"
#include "sim/simulation.hpp"
#include "sim/spawner.hpp"
#include "ui/whole_history.hpp"

namespace velmora {

namespace {

struct City {
    const char* folder;
    int spawn;
};

// Indexed by the benchmarks' first argument.
const City kCities[] = {
    {VELMORA_DEFAULT_WORLD, 0},
    {VELMORA_DEFAULT_WORLD, 300},
    {VELMORA_BIG_CITY, 100'000},
};

// A city loaded, populated and run with its history on for `steps`, or until
// it has a few keyframes behind it; built once per city and length, since the
// big one takes seconds.
CSimulation& Running(int city, int64_t steps = 0) {
    static std::map<std::pair<int, int64_t>, std::unique_ptr<CSimulation>> running;
    std::unique_ptr<CSimulation>& simulation = running[{city, steps}];
    if (!simulation) {
        const City& c = kCities[city];
        simulation = std::make_unique<CSimulation>();
        simulation->Load([&c](CWorld& world) { LoadWorldAt(world, c.folder); });
        simulation->Spawn(c.spawn);
        simulation->Step(StepsToSpawn(simulation->World(), c.spawn));
        simulation->SetHistory(true);
        simulation->Step(steps > 0 ? steps : 3 * simulation->History()->Interval());
    }
    return *simulation;
}

void Counters(benchmark::State& state, const CSimulation& simulation) {
    state.counters["cars"] = simulation.World().m_cars.size();
    state.counters["interval"] = static_cast<double>(simulation.History()->Interval());
    state.counters["keyframe_MB"] =
        static_cast<double>(simulation.History()->Bytes()) /
        static_cast<double>(simulation.History()->KeyframeSteps().size()) / (1 << 20);
}

// The dearest step back: from the step of the newest keyframe, which the
// previous one and a whole interval of steps replace.
void BM_StepBackAfterKeyframe(benchmark::State& state) {
    CSimulation& simulation = Running(static_cast<int>(state.range(0)));
    simulation.Seek(simulation.History()->KeyframeSteps().back());
    for (auto _ : state) {
        simulation.StepBack();
        state.PauseTiming();
        simulation.Step();
        state.ResumeTiming();
    }
    Counters(state, simulation);
}

// Step back after step back through a whole keyframe interval, as a user
// holding the key does: the mean over every place between two keyframes.
void BM_StepBackThroughInterval(benchmark::State& state) {
    CSimulation& simulation = Running(static_cast<int>(state.range(0)));
    const std::vector<int64_t> keyframes = simulation.History()->KeyframeSteps();
    const int64_t top = keyframes.back();
    const int64_t bottom = keyframes[keyframes.size() - 2];
    simulation.Seek(top);
    for (auto _ : state) {
        simulation.StepBack();
        if (simulation.StepNumber() == bottom) {
            state.PauseTiming();
            simulation.Seek(top);
            state.ResumeTiming();
        }
    }
    Counters(state, simulation);
}

// The inspector's question: the last 200 steps of a car's lines.
void BM_CarHistory200Steps(benchmark::State& state) {
    CSimulation& simulation = Running(static_cast<int>(state.range(0)));
    const int64_t now = simulation.StepNumber();
    for (auto _ : state) {
        benchmark::DoNotOptimize(simulation.CarHistory(0, now - 199, now));
    }
    Counters(state, simulation);
}

// The whole history of car 0 as the window makes it, a piece between two
// keyframes at a time, after the second argument's steps with the history
// on: kCoverageSteps, what the budget holds at least at full density, or as
// many as a whole history shows at most. The longest piece is how long the
// window waits between two repaints of its progress.
void BM_WholeCarHistory(benchmark::State& state) {
    CSimulation& simulation = Running(static_cast<int>(state.range(0)), state.range(1));
    double longestPiece = 0;
    for (auto _ : state) {
        auto last = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(CollectWholeHistory(simulation, 0, [&](int64_t, int64_t) {
            const auto now = std::chrono::steady_clock::now();
            longestPiece =
                std::max(longestPiece, std::chrono::duration<double>(now - last).count());
            last = now;
            return true;
        }));
    }
    Counters(state, simulation);
    const std::optional<StepRange> range = WholeHistoryRange(simulation);
    state.counters["steps"] = static_cast<double>(range->last - range->first + 1);
    state.counters["pieces"] = static_cast<double>(WholeHistoryPieces(simulation).size());
    state.counters["longest_piece_ms"] = longestPiece * 1000;
    const std::string text =
        StepLinesText(CollectWholeHistory(simulation, 0).value(), LogLanguage::kRussian);
    state.counters["text_MB"] = static_cast<double>(text.size()) / (1 << 20);
}

} // namespace

// The bundled city with 9 and 309 cars (0, 1), the 100 x 100 city with 100,000 (2).
BENCHMARK(BM_StepBackAfterKeyframe)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepBackAfterKeyframe)->Arg(2)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepBackThroughInterval)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepBackThroughInterval)->Arg(2)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarHistory200Steps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarHistory200Steps)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeCarHistory)
    ->Args({0, CTimeline::kCoverageSteps})
    ->Args({1, CTimeline::kCoverageSteps})
    ->Args({1, kWholeHistoryMaxSteps})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeCarHistory)
    ->Args({2, CTimeline::kCoverageSteps})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace velmora
