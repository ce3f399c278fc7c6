#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "cmdline/option_table.hpp"
#include "sim/event_log.hpp"
#include "sim/signals.hpp"
#include "sim/world.hpp"

namespace velmora::cli {

// A rectangle of the map, in map pixels.
struct FrameArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// What the command line asks the headless runner to do.
struct CliOptions {
    std::filesystem::path directory = ".";
    int64_t steps = 100;
    std::string scriptFile; // empty: no script
    std::optional<int32_t> logCar;
    velmora::LogLanguage logLanguage = velmora::LogLanguage::kRussian; // of printed logs
    std::string dumpFile; // empty: no dump; "-": standard output
    int64_t dumpEvery = 1;
    bool stats = false;
    std::string statsJsonFile; // empty: none; "-": standard output
    std::string seriesFile;    // empty: none; "-": standard output
    bool measures = false;     // junction measures in the summaries and the series
    uint32_t seed = CWorld::kDefaultSeed;
    int spawn = 0;
    std::string framesDir; // empty: no frames
    std::string videoFile; // empty: no video
    int64_t framesEvery = 1;
    std::optional<FrameArea> viewport;             // none: the whole map
    std::string signalsFile;                       // empty: the world folder's own
    std::optional<velmora::SignalKind> controller; // of every light, with its defaults
    std::string loadState;                         // empty: start from the world folder
    std::string saveState;                         // empty: save nothing
};

// The runner's command line, `velmora-cli [OPTIONS] [FOLDER]`: one table that
// reads the options into `options` and prints the help. `options` must
// outlive it.
COptionTable OptionTable(CliOptions& options);

} // namespace velmora::cli
