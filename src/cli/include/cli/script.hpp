#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "sim/event_log.hpp"

namespace velmora {
class CSimulation;
} // namespace velmora

namespace velmora::cli {

// One line of a run script: after step `step`, add a car at junction
// `target`, remove car `target` or print the event log of car `target`.
struct ScriptCommand {
    enum Action { kAdd, kRemove, kLog };

    int64_t step = 0;
    Action action = kAdd;
    int32_t target = 0;
    int64_t line = 0;
};

// The commands of a script, ordered by step; commands of one step keep their
// order in the file. Blank lines and lines starting with "#" are skipped; any
// other line that is not "S add J", "S remove K" or "S log K" raises a
// FileError naming `fileName` and the line.
std::vector<ScriptCommand> ParseScript(std::string_view text, const std::string& fileName);

// Applies a command to the simulation; a log goes to `out` in `language`. A
// junction or car that does not exist at that moment raises a FileError naming
// the script's line.
void ApplyCommand(CSimulation& simulation, const ScriptCommand& command,
                  const std::string& fileName, std::ostream& out,
                  velmora::LogLanguage language = velmora::LogLanguage::kRussian);

} // namespace velmora::cli
