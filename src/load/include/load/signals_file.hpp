#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "sim/signals.hpp"
#include "sim/world.hpp"

namespace velmora {

// The file beside a world's list that names the controllers of its lights; a
// world without one runs the cycle at every light.
inline constexpr const char* kSignalsFileName = "Signals.json";

// The controllers that a signals file's text gives a road graph, one per
// junction (cycle where it names none). The text is a JSON object with up to
// two keys: "all", the controller of every junction that has a light, and
// "junctions", a list of objects that each name a "junction" by number and
// its controller, which replaces "all" there. A controller is an object with
// "controller" (its name) and its settings in steps: fixed takes
// "green_north_south", "yellow_north_south", "green_east_west" and
// "yellow_east_west"; actuated "min_green", "max_green", "gap" and
// "yellow"; max-pressure "min_green" and "yellow". Missing settings take
// their defaults. Anything else (text that is no JSON, a key given twice, an
// unknown key or controller, a junction that does not exist, has no light or
// is named twice, a length out of range) raises a FileError naming
// `fileName`, the entry and the junction.
std::vector<SignalSettings> ParseSignals(std::string_view text, const std::string& fileName,
                                         const std::vector<Junction>& junctions);

// Gives every junction with a light of `world` its controller from
// `settings` (by junction number), leaving alone those that have it already.
void ApplySignals(CWorld& world, const std::vector<SignalSettings>& settings);

// Reads the signals file at `path` (named `fileName` in errors) into the
// world's controllers; junctions it does not name run the cycle.
void LoadSignals(CWorld& world, const std::filesystem::path& path, const std::string& fileName);

// Reads `directory`'s signals file when there is one.
void LoadSignalsBeside(CWorld& world, const std::filesystem::path& directory);

// The text of a signals file that gives junction j `settings[j]`: every
// junction that has a light, one a line, with the settings its controller
// reads.
std::string SignalsText(const std::vector<SignalSettings>& settings,
                        const std::vector<Junction>& junctions);

} // namespace velmora
