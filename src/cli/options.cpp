#include "cli/options.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <set>
#include <string>
#include <string_view>

#include "load/printable_text.hpp"
#include "sim/spawner.hpp"

namespace velmora::cli {

namespace {

constexpr int64_t kMaxCount = std::numeric_limits<int64_t>::max();
// Frames larger than this on a side would not fit in memory as one picture.
constexpr int64_t kMaxCoordinate = 1'000'000;

int64_t ParseNumber(std::string_view option, std::string_view text, int64_t min, int64_t max) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
        throw UsageError(std::string(option) + ": expected a whole number from " +
                         std::to_string(min) + ", found " + velmora::QuotedText(text));
    }
    return value;
}

velmora::LogLanguage ParseLogLanguage(std::string_view text) {
    if (text == "ru") {
        return velmora::LogLanguage::kRussian;
    }
    if (text == "en") {
        return velmora::LogLanguage::kEnglish;
    }
    throw UsageError("--log-language: expected \"ru\" or \"en\", found \"" + std::string(text) +
                     "\"");
}

FrameArea ParseViewport(std::string_view text) {
    int64_t parts[4] = {};
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = i < 3 ? text.find(',', start) : text.size();
        if (comma == std::string_view::npos) {
            throw UsageError("--viewport: expected X,Y,W,H, found " + velmora::QuotedText(text));
        }
        const int64_t min = i < 2 ? -kMaxCoordinate : 1;
        parts[i] =
            ParseNumber("--viewport", text.substr(start, comma - start), min, kMaxCoordinate);
        start = comma + 1;
    }
    return {static_cast<int>(parts[0]), static_cast<int>(parts[1]), static_cast<int>(parts[2]),
            static_cast<int>(parts[3])};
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
    {"--log-language", "ru|en", "language of printed event logs (default: ru, Russian)",
     [](CliOptions& o, std::string_view v) { o.logLanguage = ParseLogLanguage(v); }},
    {"--dump", "FILE", "write the world as JSON Lines to FILE (\"-\": standard output)",
     [](CliOptions& o, std::string_view v) { o.dumpFile = std::string(v); }},
    {"--dump-every", "M", "dump after loading and every M-th step (default: 1)",
     [](CliOptions& o, std::string_view v) {
         o.dumpEvery = ParseNumber("--dump-every", v, 1, kMaxCount);
     }},
    {"--stats", "", "print a summary of the run to standard error",
     [](CliOptions& o, std::string_view) { o.stats = true; }},
    {"--stats-json", "FILE",
     "write the summary as one JSON object to FILE (\"-\": standard output)",
     [](CliOptions& o, std::string_view v) { o.statsJsonFile = std::string(v); }},
    {"--series", "FILE",
     "write a CSV row per step to FILE: cars per state and reason, waits, crossings",
     [](CliOptions& o, std::string_view v) { o.seriesFile = std::string(v); }},
    {"--seed", "S", "seed the turn generator with S (default: 32767)",
     [](CliOptions& o, std::string_view v) {
         o.seed = static_cast<uint32_t>(
             ParseNumber("--seed", v, 0, std::numeric_limits<uint32_t>::max()));
     }},
    {"--spawn", "N", "add N more cars, spread over the junctions and the first steps (below)",
     [](CliOptions& o, std::string_view v) {
         o.spawn = ParseNumber("--spawn", v, 0, CSpawner::kMaxTotal);
     }},
    {"--frames", "DIR", "write the scene as DIR/frame-000123.png after every M-th step",
     [](CliOptions& o, std::string_view v) { o.framesDir = std::string(v); }},
    {"--video", "FILE", "record the scene as a video through the ffmpeg program (FILE.mp4)",
     [](CliOptions& o, std::string_view v) { o.videoFile = std::string(v); }},
    {"--frames-every", "M", "with --frames or --video: every M-th step (default: 1)",
     [](CliOptions& o, std::string_view v) {
         o.framesEvery = ParseNumber("--frames-every", v, 1, kMaxCount);
     }},
    {"--viewport", "X,Y,W,H",
     "with --frames or --video: only this rectangle of the map, in map pixels",
     [](CliOptions& o, std::string_view v) { o.viewport = ParseViewport(v); }},
    {"--load-state", "FILE",
     "continue the simulation saved in FILE, in the world folder it names, instead of --dir",
     [](CliOptions& o, std::string_view v) { o.loadState = std::string(v); }},
    {"--save-state", "FILE", "after the last step save the simulation to FILE",
     [](CliOptions& o, std::string_view v) { o.saveState = std::string(v); }},
    {"--help", "", "print this text", [](CliOptions& o, std::string_view) { o.help = true; }},
    {"--version", "", "print the version and exit",
     [](CliOptions& o, std::string_view) { o.version = true; }},
};

const OptionEntry& FindOption(std::string_view name) {
    for (const OptionEntry& entry : kOptions) {
        if (entry.name == name) {
            return entry;
        }
    }
    throw UsageError("unknown option " + velmora::QuotedText(name));
}

} // namespace

CliOptions ParseOptions(int argc, const char* const argv[]) {
    CliOptions options;
    std::set<std::string_view> seen;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!arg.starts_with("--")) {
            throw UsageError("unexpected argument " + velmora::QuotedText(arg));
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
            // "--dump --stats" more likely lost the dump's file name than
            // names a file "--stats"; "--dump=--stats" says that it does.
            if (value.starts_with("--")) {
                throw UsageError(std::string(entry.name) + ": the value " +
                                 velmora::QuotedText(value) + " looks like an option; write " +
                                 std::string(entry.name) + "=" + velmora::PrintableText(value) +
                                 " if it is meant");
            }
        }
        if (!entry.value.empty() && value.empty()) {
            throw UsageError(std::string(entry.name) + " needs a value " +
                             std::string(entry.value) + ", found an empty one");
        }
        entry.apply(options, value);
    }
    if (seen.count("--dir") != 0 && seen.count("--load-state") != 0) {
        throw UsageError("--load-state names its own world folder; --dir cannot be given too");
    }
    if (seen.count("--seed") != 0 && seen.count("--load-state") != 0) {
        throw UsageError(
            "--load-state continues the saved run's turns; --seed cannot be given too");
    }
    const int toStandardOutput =
        (options.dumpFile == "-") + (options.statsJsonFile == "-") + (options.seriesFile == "-");
    if (toStandardOutput > 1) {
        throw UsageError("only one of --dump, --series and --stats-json can write to \"-\"");
    }
    if (seen.count("--dump-every") != 0 && options.dumpFile.empty()) {
        throw UsageError("--dump-every needs --dump");
    }
    for (const char* option : {"--frames-every", "--viewport"}) {
        if (seen.count(option) != 0 && options.framesDir.empty() && options.videoFile.empty()) {
            throw UsageError(std::string(option) + " needs --frames or --video");
        }
    }
    return options;
}

std::string UsageText() {
    std::string text = "usage: velmora-cli [options]\n"
                       "Loads a world, runs it without a window and reports what happened.\n"
                       "Exit status: 0 success, 1 load, script or output error, 2 usage error;\n"
                       "a reader that closes the output pipe ends the run as SIGPIPE does.\n\n";
    for (const OptionEntry& entry : kOptions) {
        std::string head = "  " + std::string(entry.name);
        if (!entry.value.empty()) {
            head += " " + std::string(entry.value);
        }
        head.resize(std::max<std::size_t>(head.size() + 2, 20), ' ');
        text += head + std::string(entry.help) + "\n";
    }
    return text +
           "\nA run continued with --load-state goes on from the saved step: script and\n"
           "dump steps count on from it, and the commands up to it count as done.\n"
           "\nScript lines, each applied after step S (S = 0: before the first step):\n"
           "  S add J           add a car at junction J\n"
           "  S remove K        remove car K\n"
           "  S log K           print the event log of car K to standard output\n"
           "Blank lines and lines starting with \"#\" are skipped.\n\n"
           "--spawn adds its cars in rounds, one round before every " +
           std::to_string(CSpawner::kInterval) +
           "th step from the\n"
           "first on: each round adds one car on every junction that can take one, in\n"
           "junction order, until N cars are on the road. A junction's cars thus leave\n"
           "it " +
           std::to_string(CSpawner::kSpacing) +
           " pixels apart, and the same world always gets the same fleet.\n";
}

} // namespace velmora::cli
