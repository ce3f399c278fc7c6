// Any road-graph text must either be refused with a LoadError or give a graph
// that cars can drive on: a world on it runs without leaving the junction table.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "load/load_error.hpp"
#include "load/road_graph.hpp"
#include "load/road_graph_check.hpp"
#include "sim/world.hpp"

namespace velmora {
namespace {

constexpr int kSteps = 100;

void Drive(std::vector<Junction> junctions) {
    CWorld world;
    world.m_junctions = std::move(junctions);
    world.CreateInitialFleet();
    for (int step = 0; step < kSteps; ++step) {
        world.Step();
    }
}

} // namespace
} // namespace velmora

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace velmora;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<Junction> junctions;
    try {
        junctions = ParseRoadGraph(text, "Roads.txt");
        CheckRoadGraph(junctions, "Roads.txt");
    } catch (const LoadError&) {
        return 0;
    }
    Drive(std::move(junctions));
    return 0;
}
