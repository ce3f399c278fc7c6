/*
 * Defines the command line of the headless runner as one table whose rows write straight into a
 * CliOptions. Simple values use ready-made row helpers, while values with their own syntax go
 * through the small parsers here, which raise UsageError with the offending text quoted. Rules
 * that involve several options are kept apart in CheckTogether, which needs both the values read
 * and the set of names actually given. The closing help text takes its spawning numbers from
 * CSpawner, so it follows the simulation's constants.
 */
#include "cli/options.hpp"

#include <limits>
#include <string>
#include <string_view>

#include "cmdline/option_rows.hpp"
#include "load/printable_text.hpp"
#include "sim/spawner.hpp"

namespace velmora::cli {

namespace {

// The largest value the int64_t fields can hold, so step counts and intervals have no tighter
// upper limit of their own.
constexpr int64_t kMaxCount = std::numeric_limits<int64_t>::max();
// Frames larger than this on a side would not fit in memory as one picture.
constexpr int64_t kMaxCoordinate = 1'000'000;

// The match is exact and case-sensitive: "RU" or an empty text raises the error.
velmora::LogLanguage ParseLogLanguage(std::string_view text) {
    if (text == "ru") {
        return velmora::LogLanguage::kRussian;
    }
    if (text == "en") {
        return velmora::LogLanguage::kEnglish;
    }
    throw UsageError("--log-language: expected \"ru\" or \"en\", found " +
                     velmora::QuotedText(text));
}

// The lookup in SignalKindOf decides what is accepted; the list of names is built only once it has
// found nothing.
velmora::SignalKind ParseController(std::string_view text) {
    if (const std::optional<velmora::SignalKind> kind = velmora::SignalKindOf(text)) {
        return *kind;
    }
    std::string names;
    // The cast relies on the kinds being numbered from 0 without gaps up to kSignalKinds - 1.
    // Listing them this way lets the message include a new kind without an edit here.
    for (int k = 0; k < velmora::kSignalKinds; ++k) {
        names += (k == 0 ? "" : ", ") +
                 std::string(velmora::SignalKindName(static_cast<velmora::SignalKind>(k)));
    }
    throw UsageError("--controller: expected one of " + names + ", found " +
                     velmora::QuotedText(text));
}

// Splits the text at its first three commas and reads each piece as a whole number. For
// "0,10,640,480" the commas are at 1, 4 and 8, so the pieces start at 0, 2, 5 and 9 and give x 0,
// y 10, width 640 and height 480.
FrameArea ParseViewport(std::string_view text) {
    int64_t parts[4] = {};
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        // The fourth piece runs to the end of the text instead of to a comma. In "1,2,3,4,5" it is
        // therefore "4,5", which goes to the number parser whole rather than being cut short
        // unnoticed.
        const std::size_t comma = i < 3 ? text.find(',', start) : text.size();
        if (comma == std::string_view::npos) {
            throw UsageError("--viewport: expected X,Y,W,H, found " + velmora::QuotedText(text));
        }
        // The corner may lie at negative coordinates, but width and height start at 1, so an empty
        // rectangle is refused.
        const int64_t min = i < 2 ? -kMaxCoordinate : 1;
        parts[i] =
            ParseWholeNumber("--viewport", text.substr(start, comma - start), min, kMaxCoordinate);
        // After a comma this is at most the text's length, which substr accepts: "1,2,3," leaves
        // an empty fourth piece. Only after the last piece does it pass the end, and then the loop
        // is over.
        start = comma + 1;
    }
    // The casts lose nothing, as the range given for each part stays within a million either way.
    return {static_cast<int>(parts[0]), static_cast<int>(parts[1]), static_cast<int>(parts[2]),
            static_cast<int>(parts[3])};
}

// What the options cannot do together.
void CheckTogether(const CliOptions& options, const GivenOptions& given) {
    // These rules ask which names were given, not what the fields hold, because a value typed by
    // the user can equal the default: "--dir ." looks just like no --dir at all. The names must be
    // spelled as in the table's rows, or a rule would silently stop applying.
    if (given.contains("--dir") && given.contains("FOLDER")) {
        throw UsageError("--dir and FOLDER both name the world folder; give one of them");
    }
    // A saved state brings its own folder, turns and lights, so each option that would set one of
    // them again is refused. The loops let the message name the spelling that the user chose.
    if (given.contains("--load-state")) {
        for (const char* folder : {"--dir", "FOLDER"}) {
            if (given.contains(folder)) {
                throw UsageError(std::string("--load-state: names its own world folder; ") +
                                 folder + " cannot be given too");
            }
        }
        if (given.contains("--seed")) {
            throw UsageError(
                "--load-state: continues the saved run's turns; --seed cannot be given too");
        }
        for (const char* lights : {"--signals", "--controller"}) {
            if (given.contains(lights)) {
                throw UsageError(std::string("--load-state: continues the saved run's lights; ") +
                                 lights + " cannot be given too");
            }
        }
    }
    if (given.contains("--signals") && given.contains("--controller")) {
        throw UsageError("--signals and --controller both set the lights; give one of them");
    }
    // Each comparison counts as 0 or 1, so "--dump - --series -" adds up to 2 and is refused. Two
    // of these formats mixed in one stream could not be told apart by a reader.
    const int toStandardOutput =
        (options.dumpFile == "-") + (options.statsJsonFile == "-") + (options.seriesFile == "-");
    if (toStandardOutput > 1) {
        throw UsageError("only one of --dump, --series and --stats-json can write to \"-\"");
    }
    // The interval has a default of 1, so only the given names show that it was asked for without
    // a dump to apply it to.
    if (given.contains("--dump-every") && !given.contains("--dump")) {
        throw UsageError("--dump-every: needs --dump");
    }
    if (given.contains("--measures") && !given.contains("--stats") &&
        !given.contains("--stats-json") && !given.contains("--series")) {
        throw UsageError("--measures: needs --stats, --stats-json or --series");
    }
    // Either output is enough, since pictures and video share the interval and the rectangle.
    for (const char* option : {"--frames-every", "--viewport"}) {
        if (given.contains(option) && !given.contains("--frames") && !given.contains("--video")) {
            throw UsageError(std::string(option) + ": needs --frames or --video");
        }
    }
}

// The fixed "th" after the interval reads properly only for numbers that take that ending, which
// matters if CSpawner::kInterval changes.
std::string Notes() {
    return "A run continued with --load-state goes on from the saved step: script and\n"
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
           " pixels apart, and the same world always gets the same fleet.\n"
           "\nExit status: 0 success, 1 load, script or output error, 2 usage error;\n"
           "a reader that closes the output pipe ends the run as SIGPIPE does.\n";
}

} // namespace

// New options are one row each; the parser and the help follow.
COptionTable OptionTable(CliOptions& o) {
    // The rows and lambdas keep references into `o`, so building the table changes no option; the
    // fields are written when the table's handlers run. The joint check reads the same object and
    // therefore needs the values to be in place by then.
    COptionTable table("velmora-cli", "[OPTIONS] [FOLDER]",
                       "Loads a world, runs it without a window and reports what happened.");
    table
        .Add(TextRow("--dir", "DIR", "world folder holding World.txt (default: the current folder)",
                     o.directory))
        .Add(NumberRow("--steps", "N", "run N simulation steps (default: 100)", o.steps, 0,
                       kMaxCount))
        .Add(TextRow("--script", "FILE", "apply the commands of FILE between steps (see below)",
                     o.scriptFile))
        .Add({"--log", "K", "after the last step print the event log of car K to standard output",
              [&o](std::string_view v) {
                  // The upper limit is the largest int32_t, 2147483647, so the cast cannot change
                  // the number. The field stays empty without --log, which keeps car 0 distinct
                  // from no car.
                  o.logCar = static_cast<int32_t>(
                      ParseWholeNumber("--log", v, 0, std::numeric_limits<int32_t>::max()));
              }})
        .Add({"--log-language", "ru|en", "language of printed event logs (default: ru, Russian)",
              [&o](std::string_view v) { o.logLanguage = ParseLogLanguage(v); }})
        .Add(TextRow("--dump", "FILE",
                     "write the world as JSON Lines to FILE (\"-\": standard output)", o.dumpFile))
        .Add(NumberRow("--dump-every", "M", "dump after loading and every M-th step (default: 1)",
                       o.dumpEvery, 1, kMaxCount))
        .Add(FlagRow("--stats", "print a summary of the run to standard error", o.stats))
        .Add(TextRow("--stats-json", "FILE",
                     "write the summary as one JSON object to FILE (\"-\": standard output)",
                     o.statsJsonFile))
        .Add(
            TextRow("--series", "FILE",
                    "write a CSV row per step to FILE: cars per state and reason, waits, crossings",
                    o.seriesFile))
        .Add(FlagRow("--measures",
                     "with --stats, --stats-json or --series: measure every junction each "
                     "step (queues by arm, wait, stops, crossings)",
                     o.measures))
        .Add(TurnSeedRow(o.seed))
        .Add(TextRow("--signals", "FILE",
                     "take the lights' controllers from FILE instead of the world folder's "
                     "Signals.json",
                     o.signalsFile))
        .Add({"--controller", "NAME",
              "give every light the controller NAME (cycle, fixed, actuated, max-pressure, "
              "none, manual) with its default settings",
              [&o](std::string_view v) { o.controller = ParseController(v); }})
        .Add(SpawnRow(o.spawn))
        .Add(TextRow("--frames", "DIR",
                     "write the scene as DIR/frame-000123.png after every M-th step", o.framesDir))
        .Add(TextRow("--video", "FILE",
                     "record the scene as a video through the ffmpeg program (FILE.mp4)",
                     o.videoFile))
        .Add(NumberRow("--frames-every", "M",
                       "with --frames or --video: every M-th step (default: 1)", o.framesEvery, 1,
                       kMaxCount))
        .Add({"--viewport", "X,Y,W,H",
              "with --frames or --video: only this rectangle of the map, in map pixels",
              [&o](std::string_view v) { o.viewport = ParseViewport(v); }})
        .Add(TextRow("--load-state", "FILE",
                     "continue the simulation saved in FILE, in the world folder it names, "
                     "instead of --dir",
                     o.loadState))
        .Add(TextRow("--save-state", "FILE", "after the last step save the simulation to FILE",
                     o.saveState))
        .AddPositional("FOLDER", "the world folder, as --dir FOLDER",
                       [&o](std::string_view v) { o.directory = std::string(v); })
        .AddCheck([&o](const GivenOptions& given) { CheckTogether(o, given); })
        .AddNotes(Notes());
    return table;
}

} // namespace velmora::cli
