// Any road-graph text must either be refused with a FileError or give a graph
// that cars can drive on: a world on it runs without leaving the junction
// table, and stays consistent (CWorld::Validate) after every step while cars
// are added and removed.
//
// Input: the road-graph text, optionally followed by a NUL byte and one byte
// per step of commands for the fleet (see Apply).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "load/file_error.hpp"
#include "load/road_graph.hpp"
#include "load/road_graph_check.hpp"
#include "sim/world.hpp"

namespace velmora {
namespace {

constexpr int kSteps = 100;
constexpr int kMaxPile = 16;

// The low two bits choose: nothing, add a car, remove a car, or add a pile of
// cars at one junction; the other bits choose where.
void Apply(CWorld& world, unsigned char command) {
    const int where = command >> 2;
    const int junctions = static_cast<int>(world.m_junctions.size());
    switch (command & 3) {
    case 1:
        world.AddCar(where % junctions);
        break;
    case 2:
        if (!world.m_cars.empty()) {
            world.RemoveCar(where % world.m_cars.size());
        }
        break;
    case 3:
        for (int i = 0; i < where % kMaxPile; ++i) {
            world.AddCar(where % junctions);
        }
        break;
    default:
        break;
    }
}

void Drive(std::vector<Junction> junctions, std::string_view commands) {
    CWorld world;
    world.m_junctions = std::move(junctions);
    world.CreateInitialFleet();
    for (int step = 0; step < kSteps; ++step) {
        if (static_cast<std::size_t>(step) < commands.size() && !world.m_junctions.empty()) {
            Apply(world, static_cast<unsigned char>(commands[step]));
        }
        world.Step();
        if (const std::string problem = world.Validate(); !problem.empty()) {
            std::fprintf(stderr, "after step %d: %s\n", step + 1, problem.c_str());
            std::abort();
        }
    }
}

} // namespace
} // namespace velmora

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace velmora;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t end = input.find('\0');
    const std::string_view text = input.substr(0, end);
    const std::string_view commands = end == std::string_view::npos ? "" : input.substr(end + 1);
    std::vector<Junction> junctions;
    try {
        junctions = ParseRoadGraph(text, "Roads.txt");
        CheckRoadGraph(junctions, "Roads.txt");
    } catch (const FileError&) {
        return 0;
    }
    Drive(std::move(junctions), commands);
    return 0;
}
