// Any snapshot text must either be refused with a FileError or restore a world
// that runs: what the checks let through keeps every car on the road graph, and
// the validating build checks the whole world after every step. The seeds hold
// cars in every state, junctions held and cars still to spawn.
// "@WORLD@" in the input stands for the folder of the test world, so that the
// seeds reach the checks behind the world's loading.
#include <cstddef>
#include <cstdint>
#include <string>

#include "load/file_error.hpp"
#include "load/snapshot.hpp"
#include "test_world.hpp"

namespace velmora {
namespace {

constexpr int kSteps = 100;

const std::filesystem::path& WorldFolder() {
    static const TempDir folder;
    static const bool written = (WriteTestWorld(folder.Path()), true);
    (void)written;
    return folder.Path();
}

} // namespace
} // namespace velmora

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace velmora;
    std::string text(reinterpret_cast<const char*>(data), size);
    const std::string folder = WorldFolder().string();
    for (std::size_t at = text.find("@WORLD@"); at != std::string::npos;
         at = text.find("@WORLD@", at + folder.size())) {
        text.replace(at, 7, folder);
    }
    const std::filesystem::path file = WorldFolder() / "input.velmora";
    WriteFile(file, text);
    // Through a simulation, so that the cars that a snapshot has still to
    // spawn join the run.
    CSimulation simulation;
    try {
        RestoreSnapshot(simulation, file);
    } catch (const FileError&) {
        return 0;
    }
    simulation.Step(kSteps);
    return 0;
}
