#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "import/import_result.hpp"

namespace velmora::osm::test {

// A file of tests/import/data.
std::filesystem::path DataFile(const std::string& name);

// An empty folder of its own for one test.
std::filesystem::path ScratchFolder(const std::string& name);

// The number of the junction labelled `label`; fails the test without one.
int JunctionLabelled(const ImportResult& result, const std::string& label);

// Each junction's label, centre and neighbours in file order: equal for two
// results exactly when they give the same road graph file.
using JunctionLine = std::tuple<std::string, int32_t, int32_t, std::array<int32_t, 4>>;
std::vector<JunctionLine> RoadGraphLines(const ImportResult& result);

// What breaks the road graph's rules as the cars need them (the loader's
// check, no dead end, no road along a screen axis or shorter than a car needs
// to stop), or an empty text.
std::string BrokenRule(const ImportResult& result);

// How the world's traffic went.
struct TrafficRun {
    std::string invalid; // CWorld::Validate after the last step
    int64_t cars = 0;
    int64_t stalled = 0; // cars that have not moved for the last 200 steps
};

// Runs the imported graph `steps` steps with the initial fleet and `spawn`
// more cars, in the simulation session that the runner runs.
TrafficRun RunTraffic(const ImportResult& result, int64_t spawn, int64_t steps);

// Writes the XML file `xml` again as PBF through libosmium.
void WritePbf(const std::filesystem::path& xml, const std::filesystem::path& pbf);

} // namespace velmora::osm::test
