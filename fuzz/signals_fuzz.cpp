// Any signals file must either be refused with a FileError or give controllers
// that the lights can run: the loader tests' city with them, and cars on it,
// stays consistent (CWorld::Validate) after every step.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "load/file_error.hpp"
#include "load/signals_file.hpp"
#include "sim/world.hpp"
#include "test_world.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace velmora;
    constexpr int kSteps = 200;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CWorld world;
    world.m_junctions = TestCity();
    try {
        ApplySignals(world, ParseSignals(text, "Signals.json", world.m_junctions));
    } catch (const FileError&) {
        return 0;
    }
    world.CreateInitialFleet();
    for (int step = 0; step < kSteps; ++step) {
        world.Step();
        if (const std::string problem = world.Validate(); !problem.empty()) {
            std::fprintf(stderr, "after step %d: %s\n", step + 1, problem.c_str());
            std::abort();
        }
    }
    return 0;
}
