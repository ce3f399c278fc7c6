/*
 * Runs argument lists through OptionTable and checks what comes out: a filled CliOptions, a
 * UsageError with its exact text, or the help text. The table is built over a CliOptions and
 * writes its results there, so the tests create the options first and read them once parsing is
 * over. Lists that should be accepted go through one helper, which puts a program name in front
 * and expects a request to run. Refused ones sit in a table of arguments and messages, which fixes
 * the wording and the number ranges users see.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cli/options.hpp"

namespace velmora::cli {

namespace {

// Parses `args` as a command line that must ask for a run. A UsageError is not caught here but
// passes to the caller, which the log language test relies on. The check is an EXPECT because
// gtest's ASSERT macros cannot be used in a function that returns a value.
CliOptions Parse(std::vector<const char*> args) {
    // The parser expects argv as main gets it, with the program's name first. `args` is a copy, so
    // the caller's list stays as it was.
    args.insert(args.begin(), "velmora-cli");
    CliOptions options;
    EXPECT_EQ(OptionTable(options).Parse(static_cast<int>(args.size()), args.data()),
              Request::kRun);
    return options;
}

TEST(ParseOptions, HasDefaultsForEverything) {
    const CliOptions options = Parse({});
    EXPECT_EQ(options.directory, ".");
    EXPECT_EQ(options.steps, 100);
    EXPECT_EQ(options.scriptFile, "");
    // An empty optional stands for "not given": 0 could not, since --log accepts numbers from 0.
    EXPECT_FALSE(options.logCar.has_value());
    EXPECT_EQ(options.dumpFile, "");
    EXPECT_EQ(options.dumpEvery, 1);
    EXPECT_FALSE(options.stats);
    EXPECT_EQ(options.statsJsonFile, "");
    EXPECT_EQ(options.seriesFile, "");
    EXPECT_EQ(options.seed, 32767u);
}

TEST(ParseOptions, ReadsEveryOptionWithOrWithoutEquals) {
    // Both ways of giving a value are mixed on one line. --dump-every needs --dump beside it, or
    // the line would be refused.
    const CliOptions options = Parse({"--dir", "w", "--steps=0", "--script", "s.txt", "--log", "3",
                                      "--dump", "-", "--dump-every=7", "--stats"});
    EXPECT_EQ(options.directory, "w");
    // 0 is the lowest count --steps takes, whereas --dump-every and --frames-every start higher.
    EXPECT_EQ(options.steps, 0);
    EXPECT_EQ(options.scriptFile, "s.txt");
    EXPECT_EQ(options.logCar, 3);
    EXPECT_EQ(options.dumpFile, "-");
    EXPECT_EQ(options.dumpEvery, 7);
    EXPECT_TRUE(options.stats);
    // The viewport's value begins with a dash and is still read as a value, unlike the -h after
    // --dir in the refused cases.
    const CliOptions more = Parse(
        {"--spawn", "1000", "--frames", "f", "--frames-every=5", "--viewport", "-10,20,300,400"});
    EXPECT_EQ(more.spawn, 1000);
    EXPECT_EQ(more.framesDir, "f");
    EXPECT_EQ(more.framesEvery, 5);
    // Loading a state gets a line of its own because it cannot be combined with --dir, --seed or
    // --controller.
    const CliOptions state = Parse({"--load-state", "a.velmora", "--save-state=b.velmora"});
    EXPECT_EQ(state.loadState, "a.velmora");
    EXPECT_EQ(state.saveState, "b.velmora");
    // An ASSERT, so that the test stops here instead of reading through an empty optional below.
    ASSERT_TRUE(more.viewport.has_value());
    EXPECT_EQ(more.viewport->x, -10);
    EXPECT_EQ(more.viewport->y, 20);
    EXPECT_EQ(more.viewport->width, 300);
    EXPECT_EQ(more.viewport->height, 400);
    // The seed is the largest 32 bits hold, 2^32 - 1; one more is refused in the cases below. Just
    // one output may go to "-", so the series gets a file.
    const CliOptions results =
        Parse({"--seed", "4294967295", "--stats-json", "-", "--series=s.csv"});
    EXPECT_EQ(results.seed, 4294967295u);
    EXPECT_EQ(results.statsJsonFile, "-");
    EXPECT_EQ(results.seriesFile, "s.csv");
    // --signals and --controller exclude each other, so each is parsed alone.
    EXPECT_EQ(Parse({"--signals", "plan.json"}).signalsFile, "plan.json");
    EXPECT_EQ(Parse({"--controller=max-pressure"}).controller, SignalKind::kMaxPressure);
    EXPECT_FALSE(Parse({}).controller.has_value());
    // A value that looks like an option is taken when "=" binds it.
    EXPECT_EQ(Parse({"--dump=--stats"}).dumpFile, "--stats");
    // A folder of its own, after "--" even when it starts with a dash.
    EXPECT_EQ(Parse({"w"}).directory, "w");
    // Without the "--" before it, -x would be refused as an unknown option.
    EXPECT_EQ(Parse({"--steps", "3", "--", "-x"}).directory, "-x");
    EXPECT_EQ(Parse({"-"}).directory, "-");
}

TEST(ParseOptions, ReadsTheLogLanguage) {
    EXPECT_EQ(Parse({}).logLanguage, velmora::LogLanguage::kRussian);
    EXPECT_EQ(Parse({"--log-language", "en"}).logLanguage, velmora::LogLanguage::kEnglish);
    EXPECT_EQ(Parse({"--log-language=ru"}).logLanguage, velmora::LogLanguage::kRussian);
    // Parse throws before it can return, so reaching FAIL means that "de" was accepted.
    try {
        Parse({"--log-language", "de"});
        FAIL() << "no error";
    } catch (const UsageError& error) {
        EXPECT_STREQ(error.what(), "--log-language: expected \"ru\" or \"en\", found \"de\"");
    }
}

// The whole message is compared, so a changed limit or wording shows up here. Numbers are checked
// against the range of their own option: 99999999999 is refused for --log, which ends at
// 2147483647, though --steps would take it. An empty value is refused both after "=" and as an
// argument of its own. In the last case the escape byte comes back as the visible text \x1B, so
// the message cannot send a control sequence to a terminal.
TEST(ParseOptions, RejectsWhatCannotBeRun) {
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"--speed", "3"}, "unknown option \"--speed\""},
        {{"-x"}, "unknown option \"-x\""},
        {{"world", "more"}, "unexpected argument \"more\""},
        {{"--", "a", "b"}, "unexpected argument \"b\""},
        {{""}, "FOLDER: found an empty argument"},
        {{"--steps"}, "--steps: needs a value N"},
        {{"--steps", "ten"},
         "--steps: expected a whole number from 0 to 9223372036854775807, found \"ten\""},
        {{"--steps", "-1"},
         "--steps: expected a whole number from 0 to 9223372036854775807, found \"-1\""},
        {{"--steps", "5x"},
         "--steps: expected a whole number from 0 to 9223372036854775807, found \"5x\""},
        {{"--log", "99999999999"},
         "--log: expected a whole number from 0 to 2147483647, found \"99999999999\""},
        {{"--dump", "-", "--dump-every", "0"},
         "--dump-every: expected a whole number from 1 to 9223372036854775807, found \"0\""},
        {{"--dump-every", "2"}, "--dump-every: needs --dump"},
        {{"--measures", "--dump", "-"}, "--measures: needs --stats, --stats-json or --series"},
        {{"--stats=yes"}, "--stats: takes no value"},
        {{"--steps", "1", "--steps", "2"}, "--steps: given twice"},
        {{"--frames-every", "2"}, "--frames-every: needs --frames or --video"},
        {{"--frames", "f", "--viewport", "1,2,3"}, "--viewport: expected X,Y,W,H, found \"1,2,3\""},
        {{"--frames", "f", "--viewport", "1,2,0,4"},
         "--viewport: expected a whole number from 1 to 1000000, found \"0\""},
        {{"--frames", "f", "--viewport", "-1000001,0,10,10"},
         "--viewport: expected a whole number from -1000000 to 1000000, found \"-1000001\""},
        {{"--frames", "f", "--viewport", "0,0,10,1000001"},
         "--viewport: expected a whole number from 1 to 1000000, found \"1000001\""},
        {{"--spawn", "-3"}, "--spawn: expected a whole number from 0 to 10000000, found \"-3\""},
        {{"--dir", "w", "--load-state", "s.velmora"},
         "--load-state: names its own world folder; --dir cannot be given too"},
        {{"w", "--load-state", "s.velmora"},
         "--load-state: names its own world folder; FOLDER cannot be given too"},
        {{"--dir", "w", "v"}, "--dir and FOLDER both name the world folder; give one of them"},
        {{"--seed", "3", "--load-state", "s.velmora"},
         "--load-state: continues the saved run's turns; --seed cannot be given too"},
        {{"--controller", "Cycle"},
         "--controller: expected one of cycle, fixed, actuated, max-pressure, none, manual, "
         "found \"Cycle\""},
        {{"--signals", "a.json", "--controller", "none"},
         "--signals and --controller both set the lights; give one of them"},
        {{"--controller", "none", "--load-state", "s.velmora"},
         "--load-state: continues the saved run's lights; --controller cannot be given too"},
        {{"--seed", "4294967296"},
         "--seed: expected a whole number from 0 to 4294967295, found \"4294967296\""},
        {{"--seed", "-1"}, "--seed: expected a whole number from 0 to 4294967295, found \"-1\""},
        {{"--dump", "-", "--series", "-"},
         "only one of --dump, --series and --stats-json can write to \"-\""},
        {{"--stats-json", "-", "--series", "-"},
         "only one of --dump, --series and --stats-json can write to \"-\""},
        {{"--dump", "--stats"},
         "--dump: the value \"--stats\" looks like an option; write --dump=--stats if it is "
         "meant"},
        {{"--dir", "-h"},
         "--dir: the value \"-h\" looks like an option; write --dir=-h if it is meant"},
        {{"--dump="}, "--dump: needs a value FILE, found an empty one"},
        {{"--frames="}, "--frames: needs a value DIR, found an empty one"},
        {{"--script", ""}, "--script: needs a value FILE, found an empty one"},
        {{"--dir="}, "--dir: needs a value DIR, found an empty one"},
        {{"--sp\x1b[2Jawn"}, "unknown option \"--sp\\x1B[2Jawn\""},
    };
    for (const auto& [args, message] : cases) {
        try {
            // The cases are const, so the program's name goes into a copy.
            std::vector<const char*> line = args;
            line.insert(line.begin(), "velmora-cli");
            CliOptions options;
            OptionTable(options).Parse(static_cast<int>(line.size()), line.data());
            // ADD_FAILURE records the failure and lets the loop go on to the remaining cases,
            // where FAIL would leave the test.
            ADD_FAILURE() << "accepted " << message;
        } catch (const UsageError& error) {
            // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
            EXPECT_STREQ(error.what(), message);
        }
    }
}

// The help comes from the same table that parses, and needs no command line to be read first. Each
// entry is searched for together with the name of its value, so renaming a placeholder such as DIR
// fails the test too.
TEST(OptionTable, ListsEveryOptionInTheHelp) {
    CliOptions options;
    const std::string usage = OptionTable(options).HelpText();
    for (const char* option :
         {"--dir DIR", "--steps N", "--script FILE", "--log K", "--dump FILE", "--dump-every M",
          "--stats", "--spawn N", "--frames DIR", "--frames-every M", "--viewport X,Y,W,H",
          "--video FILE", "--load-state FILE", "--save-state FILE", "--help", "--seed S",
          "--stats-json FILE", "--series FILE"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

} // namespace

} // namespace velmora::cli
