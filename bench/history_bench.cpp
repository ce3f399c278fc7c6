// Going back in time: one step back, and a car's lines re-run from the
// history, on the bundled city (its nine cars, and 300 more spawned as the
// runner's --spawn does) and on a generated 100 x 100 city with 100,000 cars.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>

#include "load/world_loader.hpp"
#include "sim/simulation.hpp"
#include "sim/spawner.hpp"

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

// A city loaded, populated and run with its history on until it has a few
// keyframes behind it; built once per city, since the big one takes seconds.
CSimulation& Running(int city) {
    static std::map<int, std::unique_ptr<CSimulation>> running;
    std::unique_ptr<CSimulation>& simulation = running[city];
    if (!simulation) {
        const City& c = kCities[city];
        simulation = std::make_unique<CSimulation>();
        simulation->Load([&c](CWorld& world) { LoadWorldAt(world, c.folder); });
        simulation->Spawn(c.spawn);
        simulation->Step(StepsToSpawn(simulation->World(), c.spawn));
        simulation->SetHistory(true);
        simulation->Step(3 * simulation->History()->Interval());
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

} // namespace

// The bundled city with 9 and 309 cars (0, 1), the 100 x 100 city with 100,000 (2).
BENCHMARK(BM_StepBackAfterKeyframe)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepBackAfterKeyframe)->Arg(2)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepBackThroughInterval)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepBackThroughInterval)->Arg(2)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarHistory200Steps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarHistory200Steps)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace velmora
