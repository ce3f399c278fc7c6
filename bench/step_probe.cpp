// The step alone on a world folder, for timing and for callgrind: loads the
// folder, places the cars as the runner's --spawn does, steps on a while so
// that the traffic settles, then times the measured steps. Under
// `valgrind --tool=callgrind --instr-atstart=no` only the measured steps are
// instrumented, so the counts divided by cars x steps are costs per car-step
// (bench/step_profile.sh does that).
//
// usage: step_probe FOLDER CARS WARMUP STEPS
// prints: cars steps seconds car_steps_per_s steps_per_s bytes_per_car
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "load/world_loader.hpp"
#include "sim/simulation.hpp"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s FOLDER CARS WARMUP STEPS\n", argv[0]);
        return 2;
    }
    const int cars = std::atoi(argv[2]);
    const int warmup = std::atoi(argv[3]);
    const int steps = std::atoi(argv[4]);
    velmora::CSimulation simulation;
    try {
        simulation.Load([&](velmora::CWorld& world) { velmora::LoadWorldAt(world, argv[1]); });
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    simulation.SpawnNow(cars);
    simulation.Step(warmup);
    const auto start = std::chrono::steady_clock::now();
    CALLGRIND_START_INSTRUMENTATION;
    simulation.Step(steps);
    CALLGRIND_STOP_INSTRUMENTATION;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const velmora::CWorld& world = simulation.World();
    const double carSteps = static_cast<double>(world.m_cars.size()) * steps;
    std::printf("%d %d %.6f %.0f %.2f %zu\n", world.m_cars.size(), steps, seconds,
                carSteps / seconds, steps / seconds, world.m_cars.BytesPerCar());
    return 0;
}
