// Any script text must either be refused with a FileError naming a line of it
// or give commands ordered by step that a run can apply, each one either
// taking effect or refused with a FileError, without leaving the world's
// tables.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "cli/script.hpp"
#include "load/file_error.hpp"
#include "sim/grid_city.hpp"
#include "sim/simulation.hpp"
#include "sim/world.hpp"

namespace velmora::cli {
namespace {

// Commands of later steps are applied as if due after this one, so that a
// fuzzed step number never makes the target run for long.
constexpr int64_t kLastStep = 30;

void Run(const std::vector<ScriptCommand>& commands) {
    CSimulation simulation;
    simulation.Load([](CWorld& world) {
        world.m_junctions = GridCity{.columns = 3, .rows = 3}.Build();
        world.CreateInitialFleet();
    });
    std::ostringstream logs;
    for (const ScriptCommand& command : commands) {
        const int64_t due = std::min(command.step, kLastStep);
        simulation.Step(std::max<int64_t>(0, due - simulation.StepNumber()));
        try {
            ApplyCommand(simulation, command, "run.txt", logs);
        } catch (const FileError&) {
            // A car or junction that does not exist at that moment.
        }
    }
}

} // namespace
} // namespace velmora::cli

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace velmora;
    using namespace velmora::cli;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptCommand> commands;
    try {
        commands = ParseScript(text, "run.txt");
    } catch (const FileError& error) {
        if (error.Line() < 1 || error.File() != "run.txt") {
            __builtin_trap();
        }
        return 0;
    }
    const auto byStep = [](const ScriptCommand& a, const ScriptCommand& b) {
        return a.step < b.step;
    };
    if (!std::is_sorted(commands.begin(), commands.end(), byStep)) {
        __builtin_trap();
    }
    Run(commands);
    return 0;
}
