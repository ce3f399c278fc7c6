#include "cli/options.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <set>
#include <string_view>

namespace {

constexpr int64_t kMaxCount = std::numeric_limits<int64_t>::max();

int64_t ParseNumber(std::string_view option, std::string_view text, int64_t min, int64_t max) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
        throw UsageError(std::string(option) + ": expected a whole number from " +
                         std::to_string(min) + ", found \"" + std::string(text) + "\"");
    }
    return value;
}

struct OptionEntry {
    std::string_view name;
    std::string_view value; // shown in the usage text; empty for a flag
    std::string_view help;
    void (*apply)(CliOptions& options, std::string_view value);
};

// New options are one row each; the parser and the usage text follow.
constexpr OptionEntry kOptions[] = {
    {"--dir", "DIR", "world folder holding World.txt (default: the current folder)",
     [](CliOptions& o, std::string_view v) { o.directory = std::string(v); }},
    {"--steps", "N", "run N simulation steps (default: 100)",
     [](CliOptions& o, std::string_view v) { o.steps = ParseNumber("--steps", v, 0, kMaxCount); }},
    {"--script", "FILE", "apply the commands of FILE between steps (see below)",
     [](CliOptions& o, std::string_view v) { o.scriptFile = std::string(v); }},
    {"--log", "K", "after the last step print the event log of car K to standard output",
     [](CliOptions& o, std::string_view v) {
         o.logCar =
             static_cast<int32_t>(ParseNumber("--log", v, 0, std::numeric_limits<int32_t>::max()));
     }},
    {"--dump", "FILE", "write the world as JSON Lines to FILE (\"-\": standard output)",
     [](CliOptions& o, std::string_view v) { o.dumpFile = std::string(v); }},
    {"--dump-every", "M", "dump after loading and every M-th step (default: 1)",
     [](CliOptions& o, std::string_view v) {
         o.dumpEvery = ParseNumber("--dump-every", v, 1, kMaxCount);
     }},
    {"--stats", "", "print a summary of the run to standard error",
     [](CliOptions& o, std::string_view) { o.stats = true; }},
    {"--help", "", "print this text", [](CliOptions& o, std::string_view) { o.help = true; }},
};

const OptionEntry& FindOption(std::string_view name) {
    for (const OptionEntry& entry : kOptions) {
        if (entry.name == name) {
            return entry;
        }
    }
    throw UsageError("unknown option \"" + std::string(name) + "\"");
}

} // namespace

CliOptions ParseOptions(int argc, const char* const argv[]) {
    CliOptions options;
    std::set<std::string_view> seen;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!arg.starts_with("--")) {
            throw UsageError("unexpected argument \"" + std::string(arg) + "\"");
        }
        const std::size_t equals = arg.find('=');
        const OptionEntry& entry = FindOption(arg.substr(0, equals));
        if (!seen.insert(entry.name).second) {
            throw UsageError(std::string(entry.name) + " given twice");
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            if (entry.value.empty()) {
                throw UsageError(std::string(entry.name) + " takes no value");
            }
            value = arg.substr(equals + 1);
        } else if (!entry.value.empty()) {
            if (i + 1 == argc) {
                throw UsageError(std::string(entry.name) + " needs a value " +
                                 std::string(entry.value));
            }
            value = argv[++i];
        }
        entry.apply(options, value);
    }
    if (seen.count("--dump-every") != 0 && options.dumpFile.empty()) {
        throw UsageError("--dump-every needs --dump");
    }
    return options;
}

std::string UsageText() {
    std::string text = "usage: velmora-cli [options]\n"
                       "Loads a world, runs it without a window and reports what happened.\n"
                       "Exit status: 0 success, 1 load, script or output error, 2 usage error.\n\n";
    for (const OptionEntry& entry : kOptions) {
        std::string head = "  " + std::string(entry.name);
        if (!entry.value.empty()) {
            head += " " + std::string(entry.value);
        }
        head.resize(std::max<std::size_t>(head.size() + 2, 20), ' ');
        text += head + std::string(entry.help) + "\n";
    }
    return text + "\nScript lines, each applied after step S (S = 0: before the first step):\n"
                  "  S add J           add a car at junction J\n"
                  "  S remove K        remove car K\n"
                  "  S log K           print the event log of car K to standard output\n"
                  "Blank lines and lines starting with \"#\" are skipped.\n";
}
