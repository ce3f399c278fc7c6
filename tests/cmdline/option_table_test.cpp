/*
 * Tests the table that reads command lines for any program, using a small made-up program instead
 * of a real one. Table binds each row to a field of a Read, Parse runs one command line through a
 * new table, and the tests then look at the fields, the returned request or the UsageError. The
 * same rows also produce the help text. The tests at the end call the number readers, the error
 * text and the shared simulation rows directly, without a table.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "cmdline/command_line.hpp"
#include "cmdline/option_rows.hpp"
#include "cmdline/option_table.hpp"

namespace velmora {

namespace {

// What a small program's command line reads.
struct Read {
    int64_t offset = 0;
    std::string out;
    bool quiet = false;
    // Set by the "-platform" row, which is read like any other but left out of the help.
    bool hidden = false;
    std::string file;
    // Filled in by the check in Table. It stays empty when the checks do not run, and the help and
    // version test depends on that.
    GivenOptions given;
};

// The rows and the check keep references to the caller's Read, so it must outlive the returned
// table.
COptionTable Table(Read& read) {
    COptionTable table("prog", "[OPTIONS] [FILE]", "Does one thing.");
    // The bounds -5 and 5 are small so that the tests can step just outside them and use a
    // negative value.
    table
        .Add(NumberRow("--offset", "N", "move by N pixels, left when negative", read.offset, -5, 5))
        .Add(TextRow("--out", "FILE", "write to FILE", read.out))
        .Add(FlagRow("--quiet", "print nothing but errors", read.quiet))
        .Add({"--a-very-long-option-name", "VALUE",
              "a help text long enough to be wrapped into more than one line of the help, "
              "continued under the first",
              [](std::string_view) {}})
        .Add({"-platform", "NAME", "", [&read](std::string_view) { read.hidden = true; }, 0, true})
        .AddPositional("FILE", "the file to read",
                       [&read](std::string_view v) { read.file = std::string(v); })
        .AddCheck([&read](const GivenOptions& given) {
            // Copied before the check can throw, so given shows that the check ran even when it
            // then refuses the line.
            read.given = given;
            if (given.contains("--quiet") && given.contains("--out")) {
                throw UsageError("--quiet: cannot go with --out");
            }
        })
        .AddNotes("Exit status: 0 success.");
    return table;
}

// Adds the program name and builds a new table on read, so no memory of given options carries over
// between calls.
Request Parse(Read& read, std::vector<const char*> args) {
    args.insert(args.begin(), "prog");
    return Table(read).Parse(static_cast<int>(args.size()), args.data());
}

TEST(OptionTable, PrintsTheHelpFromTheRows) {
    Read read;
    // Compared as one text, spaces included. Help texts start after 30 columns; a name too long
    // for that, such as the one with VALUE, gets a line to itself. The wrapped text breaks after
    // "more", at 30 + 47 = 77 columns, where "than" would have brought it to 82. The -h and -V
    // rows come from the table itself, and "-platform" must not appear.
    EXPECT_EQ(Table(read).HelpText(),
              "Usage: prog [OPTIONS] [FILE]\n"
              "Does one thing.\n"
              "\n"
              "Options:\n"
              "  -h, --help                  print this help and exit\n"
              "  -V, --version               print the version and exit\n"
              "      --offset N              move by N pixels, left when negative\n"
              "      --out FILE              write to FILE\n"
              "      --quiet                 print nothing but errors\n"
              "      --a-very-long-option-name VALUE\n"
              "                              a help text long enough to be wrapped into more\n"
              "                              than one line of the help, continued under the\n"
              "                              first\n"
              "\n"
              "Arguments:\n"
              "  FILE                        the file to read\n"
              "\n"
              "Exit status: 0 success.\n");
}

TEST(OptionTable, ReadsWhatTheRulesAllow) {
    Read read;
    // Puts the special dashes on one line: "-5" and "-" are values, "-platform" is an option with
    // a single dash, and "--" ends the options so that "-f" becomes the FILE.
    EXPECT_EQ(Parse(read, {"--offset", "-5", "--out", "-", "-platform", "x", "--", "-f"}),
              Request::kRun);
    EXPECT_EQ(read.offset, -5) << "a negative number is a value, not an option";
    EXPECT_EQ(read.out, "-") << "standard output";
    EXPECT_TRUE(read.hidden);
    EXPECT_EQ(read.file, "-f");
    // Holds names, not values. The positional argument is listed under its own name, FILE, while
    // "--" leaves no entry.
    EXPECT_EQ(read.given, (GivenOptions{"--offset", "--out", "-platform", "FILE"}));

    // With "=" the value may look like an option. "--quiet" becomes the file name here and must
    // not also set the flag.
    Read joined;
    EXPECT_EQ(Parse(joined, {"--out=--quiet", "--offset=5"}), Request::kRun);
    EXPECT_EQ(joined.out, "--quiet");
    EXPECT_FALSE(joined.quiet);
}

TEST(OptionTable, AnswersHelpAndVersionWithoutChecking) {
    // The second line would be refused by the check on --quiet and --out if the checks ran. In the
    // last one help wins although --version comes first, so reading does not stop at --version.
    const std::pair<std::vector<const char*>, Request> cases[] = {
        {{"-h"}, Request::kHelp},
        {{"--quiet", "--out", "f", "--help"}, Request::kHelp},
        {{"-V"}, Request::kVersion},
        {{"--version", "-h"}, Request::kHelp},
    };
    for (const auto& [args, request] : cases) {
        Read read;
        EXPECT_EQ(Parse(read, args), request) << args.front();
        // The check copies the given names before anything else, so an empty set means that it was
        // not called.
        EXPECT_TRUE(read.given.empty()) << "the checks ran";
    }
}

TEST(OptionTable, RefusesWhatTheRulesDoNot) {
    // A plus sign or a leading space makes a number invalid even when its value is in range. "-h"
    // and "--help" count as one option, reported by its long name. After the first "--" a second
    // one is an ordinary argument, and is unexpected because "a" already took the place of FILE.
    // The last row is refused by the check in Table, not by the table's own rules.
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"--offset", "6"}, "--offset: expected a whole number from -5 to 5, found \"6\""},
        {{"--offset", "+1"}, "--offset: expected a whole number from -5 to 5, found \"+1\""},
        {{"--offset", " 1"}, "--offset: expected a whole number from -5 to 5, found \" 1\""},
        {{"--out", "-h"},
         "--out: the value \"-h\" looks like an option; write --out=-h if it is meant"},
        {{"--out", "--"},
         "--out: the value \"--\" looks like an option; write --out=-- if it is meant"},
        {{"-platform", "--quiet"},
         "-platform: the value \"--quiet\" looks like an option; write -platform=--quiet if it "
         "is meant"},
        {{"--out"}, "--out: needs a value FILE"},
        {{"--out", ""}, "--out: needs a value FILE, found an empty one"},
        {{"--quiet=no"}, "--quiet: takes no value"},
        {{"-q"}, "unknown option \"-q\""},
        {{"--out", "a", "--out=b"}, "--out: given twice"},
        {{"-h", "--help"}, "--help: given twice"},
        {{"a", "b"}, "unexpected argument \"b\""},
        {{"--", "a", "--", "b"}, "unexpected argument \"--\""},
        {{""}, "FILE: found an empty argument"},
        {{"--quiet", "--out", "f"}, "--quiet: cannot go with --out"},
    };
    for (const auto& [args, message] : cases) {
        Read read;
        try {
            // The returned request is ignored, because a correct run leaves this line by an
            // exception.
            Parse(read, args);
            ADD_FAILURE() << "accepted " << message;
        } catch (const UsageError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

TEST(ParseWholeNumber, TakesTheWholeRangeOfItsBounds) {
    // Both ends of int64_t must be readable. The lowest value has a magnitude one above the
    // highest, so reading the digits as a positive int64_t and negating them afterwards would
    // overflow.
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(ParseWholeNumber("--n", "9223372036854775807", 0, kMax), kMax);
    EXPECT_EQ(
        ParseWholeNumber("--n", "-9223372036854775808", std::numeric_limits<int64_t>::min(), 0),
        std::numeric_limits<int64_t>::min());
    // One above the maximum must give a UsageError, not a wrapped or clipped number.
    EXPECT_THROW(ParseWholeNumber("--n", "9223372036854775808", 0, kMax), UsageError);
    EXPECT_THROW(ParseWholeNumber("--n", "", 0, 1), UsageError);
}

TEST(ParseDecimal, TakesFiniteNumbersOnly) {
    // 2.5 and -1000 are exact in binary, so plain equality is enough.
    EXPECT_EQ(ParseDecimal("--scale", "2.5"), 2.5);
    EXPECT_EQ(ParseDecimal("--scale", "-1e3"), -1000);
    // The standard library's number readers accept "inf" and "nan", so these need refusing
    // explicitly. A decimal comma, trailing letters and a leading space are refused too.
    // ReadDecimal answers with an empty optional, where ParseDecimal throws an error naming the
    // option.
    for (const char* text : {"", "inf", "nan", "1,5", "2.5m", " 2"}) {
        EXPECT_FALSE(ReadDecimal(text).has_value()) << text;
    }
    try {
        ParseDecimal("--scale", "far");
        FAIL() << "no error";
    } catch (const UsageError& error) {
        EXPECT_STREQ(error.what(), "--scale: expected a number, found \"far\"");
    }
}

TEST(UsageErrorText, PointsToTheHelpInOneLine) {
    EXPECT_EQ(UsageErrorText("prog", "unknown option \"--x\""),
              "prog: unknown option \"--x\"\nTry 'prog --help' for more information.\n");
    // The escape byte comes out as the four visible characters \x1B, so text from the command line
    // cannot control the terminal. The line breaks of the message itself stay real.
    EXPECT_EQ(UsageErrorText("prog", "a\x1b[2J"),
              "prog: a\\x1B[2J\nTry 'prog --help' for more information.\n");
}

// The simulation's options read and read out the same in every program.
TEST(SharedRows, SeedAndSpawnHaveOneRangeAndOneText) {
    // The rows write through references to these two variables, so they are declared first.
    // Calling apply directly tests a row without a command line.
    uint32_t seed = 0;
    int spawn = 0;
    const OptionRow seedRow = TurnSeedRow(seed);
    const OptionRow spawnRow = SpawnRow(spawn);
    EXPECT_EQ(seedRow.help, "seed the turn generator with S, from 0 to 4294967295 (default: "
                            "32767)");
    seedRow.apply("4294967295");
    EXPECT_EQ(seed, 4294967295u);
    // 4294967296 is 2^32 and would become 0 in a uint32_t, so the range has to be checked before
    // the value is narrowed.
    EXPECT_THROW(seedRow.apply("4294967296"), UsageError);
    spawnRow.apply("10000000");
    EXPECT_EQ(spawn, 10'000'000);
    EXPECT_THROW(spawnRow.apply("10000001"), UsageError);
}

} // namespace

} // namespace velmora
