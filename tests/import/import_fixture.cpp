/*
 * Shared helpers for the import tests: they find input files, provide scratch folders, and turn an
 * import result into something a test can compare or judge. A result can be flattened into lines
 * for equality, checked against the road rules, or loaded into a simulation and driven. Scratch
 * folders share one root per process, which is made on first use and removed at normal exit. The
 * label lookups rely on labels and junctions having the same order, so that one index serves both.
 */
#include "import_fixture.hpp"

#include <gtest/gtest.h>
#include <osmium/io/any_input.hpp>
#include <osmium/io/any_output.hpp>
#include <unistd.h>

#include "import/import_options.hpp"
#include "load/file_error.hpp"
#include "load/road_graph_check.hpp"
#include "sim/directions.hpp"
#include "sim/edge_length.hpp"
#include "sim/simulation.hpp"

namespace velmora::osm::test {

std::filesystem::path DataFile(const std::string& name) {
    return std::filesystem::path(VELMORA_IMPORT_DATA) / name;
}

namespace {

// The folder of this test program's scratch folders, removed when the
// program ends: every test runs as a program of its own, and the worlds it
// writes would otherwise fill the disk run by run.
struct ScratchRoot {
    // The process number keeps test programs that run at the same time out of each other's
    // folders.
    std::filesystem::path path = std::filesystem::path(testing::TempDir()) /
                                 ("velmora-import-" + std::to_string(::getpid()));
    ~ScratchRoot() {
        // With an error code remove_all reports a failure instead of throwing, which would end the
        // program if it left a destructor.
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

const std::filesystem::path& Root() {
    // Built by the first call and destroyed at normal program exit, which is when the folders go.
    static const ScratchRoot root;
    return root.path;
}

} // namespace

std::filesystem::path ScratchFolder(const std::string& name) {
    const std::filesystem::path dir = Root() / name;
    // Clears what an earlier call with the same name left, so asking twice for one name discards
    // the first folder's files.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

int JunctionLabelled(const ImportResult& result, const std::string& label) {
    for (std::size_t j = 0; j < result.labels.size(); ++j) {
        if (result.labels[j] == label) {
            return static_cast<int>(j);
        }
    }
    ADD_FAILURE() << "no junction labelled " << label;
    // The failure is already recorded; 0 lets the caller go on with an index that is valid in any
    // world with a junction.
    return 0;
}

std::vector<JunctionLine> RoadGraphLines(const ImportResult& result) {
    std::vector<JunctionLine> lines;
    for (std::size_t j = 0; j < result.junctions.size(); ++j) {
        const Junction& junction = result.junctions[j];
        lines.emplace_back(result.labels[j], junction.x, junction.y, junction.next);
    }
    return lines;
}

std::string BrokenRule(const ImportResult& result) {
    try {
        // Has to come before the loop below, which uses neighbour numbers as indexes without a
        // range test of its own.
        CheckRoadGraph(result.junctions, "Roads.txt");
    } catch (const FileError& error) {
        return error.what();
    }
    for (std::size_t j = 0; j < result.junctions.size(); ++j) {
        const Junction& junction = result.junctions[j];
        int roads = 0;
        for (int32_t n : junction.next) {
            if (n < 0) {
                continue;
            }
            ++roads;
            const int dx = result.junctions[n].x - junction.x;
            const int dy = result.junctions[n].y - junction.y;
            if (dx == 0 || dy == 0) {
                return "junction " + std::to_string(j) + " has a road along a screen axis";
            }
            if (EdgeLength(dx, dy) < kMinRoadPixels) {
                return "junction " + std::to_string(j) + " has a road of " +
                       std::to_string(EdgeLength(dx, dy)) + " px";
            }
        }
        // Counts the filled slots, so a junction without any road is reported here too.
        if (roads < 2) {
            return "junction " + std::to_string(j) + " is a dead end";
        }
    }
    return {};
}

TrafficRun RunTraffic(const ImportResult& result, int64_t spawn, int64_t steps) {
    CSimulation simulation;
    simulation.Load([&](CWorld& world) {
        world.m_junctions = result.junctions;
        world.CreateInitialFleet();
    });
    // Switched on before the steps run, because the count of stalled cars is read from the monitor
    // afterwards.
    simulation.SetMonitoring(true);
    simulation.Spawn(static_cast<int>(spawn));
    simulation.Step(steps);
    const CWorld& world = simulation.World();
    return {world.Validate(), world.m_cars.size(),
            simulation.Monitor()->StalledCars(simulation.StepNumber())};
}

void WritePbf(const std::filesystem::path& xml, const std::filesystem::path& pbf) {
    osmium::io::Reader reader{xml.string()};
    osmium::io::Writer writer{pbf.string(), reader.header(), osmium::io::overwrite::allow};
    // The reader hands out the file in buffers and ends with an invalid one, which converts to
    // false and stops the loop.
    while (osmium::memory::Buffer buffer = reader.read()) {
        writer(std::move(buffer));
    }
    // Closing explicitly lets a late write error throw here; the writer's destructor would swallow
    // it.
    writer.close();
    reader.close();
}

} // namespace velmora::osm::test
