// Steps per second of the simulation core on generated grid cities.
#include <benchmark/benchmark.h>

#include "sim/grid_city.hpp"
#include "sim/spawner.hpp"
#include "sim/world.hpp"

namespace velmora {

namespace {

// A square grid with about one junction per four cars, populated and run
// until every car is on the road.
void Populate(CWorld& world, int cars) {
    int side = 2;
    while (side * side * 4 < cars) {
        ++side;
    }
    world.m_junctions = GridCity{side, side}.Build();
    CSpawner spawner(cars);
    for (int step = 0; !spawner.Done(); ++step) {
        spawner.BeforeStep(world, step);
        world.Step();
    }
}

void BM_Step(benchmark::State& state) {
    CWorld world;
    Populate(world, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        world.Step();
    }
    state.counters["car_steps_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * world.m_cars.size(), benchmark::Counter::kIsRate);
    state.counters["bytes_per_car"] = static_cast<double>(world.m_cars.BytesPerCar());
}

// Removing one car from a populated city, at the given fraction of the fleet
// (0 the first car, 100 the last); every car behind it moves down a number.
void BM_RemoveCar(benchmark::State& state) {
    CWorld world;
    Populate(world, static_cast<int>(state.range(0)));
    const int64_t percent = state.range(1);
    for (auto _ : state) {
        const int64_t last = world.m_cars.size() - 1;
        world.RemoveCar(static_cast<int>(last * percent / 100));
    }
}

} // namespace

// The million takes a minute to place its cars; CI runs no benchmark, and
// --benchmark_filter='BM_Step/10{3,5}$' leaves it out by hand.
BENCHMARK(BM_Step)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
// A fixed number of removals, so that the fleet stays near its size.
BENCHMARK(BM_RemoveCar)
    ->Args({100000, 50})
    ->Args({100000, 100})
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);

} // namespace velmora
