/*
 * Turns the text of a script into commands and carries them out one at a time. ParseScript splits
 * each line into words, checks them and returns the commands in order of step, so that a caller
 * can walk the list once alongside the simulation. ApplyCommand checks the target again against
 * the world as it is at that moment, then changes the simulation or prints a car's log. Both
 * report a fault as an error that carries the script's name and line.
 */
#include "cli/script.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

#include "load/file_error.hpp"
#include "load/line_reader.hpp"
#include "load/number_text.hpp"
#include "load/printable_text.hpp"
#include "sim/simulation.hpp"

namespace velmora::cli {

namespace {

constexpr const char* kForm = "expected \"S add J\", \"S remove K\" or \"S log K\"";

// The words are views into `line` and are valid only as long as its text is.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (true) {
        pos = line.find_first_not_of(" \t", pos);
        if (pos == std::string_view::npos) {
            return words;
        }
        // The last word has no blank after it; the search then gives npos, which min() cuts to the
        // line's length. In "12 add 3" the words span 0-2, 3-6 and 7-8.
        const std::size_t end = std::min(line.find_first_of(" \t", pos), line.size());
        words.push_back(line.substr(pos, end - pos));
        pos = end;
    }
}

// A whole number from 0 to `max`, or nothing.
bool ReadCount(std::string_view word, int64_t max, int64_t& value) {
    // Parsing stops at the first character that is not part of the number, so the end is compared
    // too: "12x" reads as 12 but is refused. `value` may be overwritten even when the result is
    // false.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size() && value >= 0 && value <= max;
}

ScriptCommand ParseCommand(const std::vector<std::string_view>& words, int64_t line,
                           const std::string& fileName) {
    auto fail = [&](const std::string& reason) { return FileError(fileName, line, reason); };
    if (words.size() != 3) {
        throw fail(std::string(kForm) + ", found " + CountOf(words.size(), "word"));
    }
    ScriptCommand command;
    command.line = line;
    if (!ReadCount(words[0], std::numeric_limits<int64_t>::max(), command.step)) {
        throw fail("step " + velmora::QuotedText(words[0]) + " is not a whole number from 0");
    }
    if (words[1] == "add") {
        command.action = ScriptCommand::kAdd;
    } else if (words[1] == "remove") {
        command.action = ScriptCommand::kRemove;
    } else if (words[1] == "log") {
        command.action = ScriptCommand::kLog;
    } else {
        throw fail("unknown command " + velmora::QuotedText(words[1]) + "; " + kForm);
    }
    int64_t target = 0;
    // The bound is that of int32_t, so the cast below cannot lose digits.
    if (!ReadCount(words[2], std::numeric_limits<int32_t>::max(), target)) {
        throw fail(velmora::QuotedText(words[2]) + " is not a whole number from 0");
    }
    command.target = static_cast<int32_t>(target);
    return command;
}

} // namespace

std::vector<ScriptCommand> ParseScript(std::string_view text, const std::string& fileName) {
    std::vector<ScriptCommand> commands;
    CLineReader lines(text);
    while (!lines.AtEnd()) {
        const std::vector<std::string_view> words = Words(lines.Next());
        // Only a first word that starts with # makes a comment. In "5 add 2 # note" the extra
        // words count, and the line is refused for having five.
        if (words.empty() || words[0].starts_with('#')) {
            continue;
        }
        commands.push_back(ParseCommand(words, lines.LineNumber(), fileName));
    }
    // The sort must be stable: commands of one step run in the order of the file, and an add or
    // remove can change what a later one finds.
    std::stable_sort(
        commands.begin(), commands.end(),
        [](const ScriptCommand& a, const ScriptCommand& b) { return a.step < b.step; });
    return commands;
}

void ApplyCommand(CSimulation& simulation, const ScriptCommand& command,
                  const std::string& fileName, std::ostream& out, velmora::LogLanguage language) {
    auto fail = [&](const std::string& reason) {
        return FileError(fileName, command.line,
                         reason + " after step " + std::to_string(command.step));
    };
    const CWorld& world = simulation.World();
    if (command.action == ScriptCommand::kAdd) {
        const std::size_t junctions = world.m_junctions.size();
        if (static_cast<std::size_t>(command.target) >= junctions) {
            throw fail("junction " + std::to_string(command.target) + " does not exist (" +
                       CountOf(junctions, "junction") + ")");
        }
        if (!simulation.AddCar(command.target)) {
            throw fail("junction " + std::to_string(command.target) + " has no road to start on");
        }
        return;
    }
    // Which cars exist depends on the commands already applied, so this can only be decided now,
    // not while parsing.
    if (command.target >= world.m_cars.size()) {
        throw fail("car " + std::to_string(command.target) + " does not exist (" +
                   CountOf(static_cast<uint64_t>(world.m_cars.size()), "car") + ")");
    }
    if (command.action == ScriptCommand::kRemove) {
        simulation.RemoveCar(command.target);
    } else {
        out << world.m_cars[command.target].LogText(language);
    }
}

} // namespace velmora::cli
