// The programs' command lines as a user meets them: what each prints,
// on which stream, and with which status. They run with no display at all,
// so the window program must answer without connecting to one.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/start_options.hpp"
#include "cli/options.hpp"
#include "import/command_options.hpp"
#include "load/snapshot.hpp"
#include "load/world_loader.hpp"
#include "test_world.hpp"
#include "velmora/version.hpp"
#include "worldgen/options.hpp"

namespace velmora {

namespace {

namespace fs = std::filesystem;

// What one run left behind. RunProgram fills all three fields.
struct Output {
    // A program's own exit status lies between 0 and 255, so -1 can stand for a run that did not
    // exit normally and never equals a status a case expects.
    int status = -1;
    std::string out;
    std::string err;
};

// Reads in binary mode so that line ends are compared as written. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Wraps the text in single quotes, inside which the shell interprets nothing. A quote in the text
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. Empty text
// becomes '', so it still counts as an argument.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Without a display: the window program is pointed at the X11 platform, which
// it would fail to open, so answering at all shows it did not try.
const std::string kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb";

// Runs `program` with `args` in `folder` under `environment`, its output
// caught in `scratch`; a run that hangs (a dialog waiting for a person, say)
// is killed after a minute.
Output RunProgram(const TempDir& scratch, const fs::path& folder, const std::string& environment,
                  const std::string& program, const std::vector<std::string>& args) {
    // The `cd` makes relative names in `args` resolve inside `folder`, and `&&` keeps the program
    // from running elsewhere if that fails. `environment` stays unquoted because the shell must
    // split it into `env` and its arguments; when it is empty, `timeout` starts the program
    // directly.
    std::string command = "cd " + ShellQuoted(folder.string()) + " && timeout -s KILL 60 " +
                          environment + " " + ShellQuoted(program);
    for (const std::string& arg : args) {
        command += " " + ShellQuoted(arg);
    }
    // Successive runs with the same scratch folder reuse these two files. The redirection
    // truncates them, so each result has to be read before the next run starts.
    const fs::path out = scratch.Path() / "out.txt";
    const fs::path err = scratch.Path() / "err.txt";
    command += " > " + ShellQuoted(out.string()) + " 2> " + ShellQuoted(err.string());
    // This blocks until the shell is done, so both files are complete when they are read. The
    // value is a wait status, not an exit status, and has to be decoded first.
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(out), ReadText(err)};
}

// The expected help is built from the option table instead of being copied here, so a reworded
// option needs no change in the cases. Only the usage line and the line lengths are checked
// separately, in CommandLineHelp.
std::string CliHelp() {
    cli::CliOptions options;
    return cli::OptionTable(options).HelpText();
}
std::string WindowHelp() {
    StartOptions options;
    return StartOptionTable(options).HelpText();
}
std::string GeneratorHelp() {
    worldgen::GeneratorOptions options;
    return worldgen::OptionTable(options).HelpText();
}
std::string ImporterHelp() {
    importer::ImportCommand command;
    return importer::OptionTable(command).HelpText();
}

// The full standard error text of a refused command line. For "velmora-cli" and "--dump-every:
// needs --dump" the first line is "velmora-cli: --dump-every: needs --dump" and the second is the
// hint to try --help.
std::string Refused(const std::string& program, const std::string& message) {
    return program + ": " + message + "\nTry '" + program + " --help' for more information.\n";
}

// One command line and everything it must answer. Both streams are compared whole, so an empty
// `out` or `err` asserts silence on that stream.
struct CommandLineCase {
    // Becomes part of the test's name, so it must be unique among the cases and hold only letters,
    // digits and underscores.
    std::string name;
    std::string program; // velmora, velmora-cli, velmora-worldgen or velmora-import
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
};

// Shown as the command line in test names and failures.
void PrintTo(const CommandLineCase& c, std::ostream* out) {
    *out << c.program;
    // The arguments are joined without quoting, so an empty one or one with spaces cannot be told
    // apart here.
    for (const std::string& arg : c.args) {
        *out << " " << arg;
    }
}

// The paths are macros set by the build. Every name not tested for ends at the generator, so a
// further program needs a branch of its own.
std::string ProgramPath(const std::string& program) {
    if (program == "velmora") {
        return VELMORA_WINDOW;
    }
    if (program == "velmora-import") {
        return VELMORA_IMPORT;
    }
    return program == "velmora-cli" ? VELMORA_CLI : VELMORA_WORLDGEN;
}

// Builds the table that instantiates the suite, so it runs before the tests do. The first loop
// gives each program the same set of cases, the second covers what the window and the runner
// share, and the rest belong to one program each.
std::vector<CommandLineCase> Cases() {
    std::vector<CommandLineCase> cases;
    // What every program answers alike.
    for (const auto& [program, help] :
         {std::pair<std::string, std::string>("velmora", WindowHelp()),
          {"velmora-cli", CliHelp()},
          {"velmora-worldgen", GeneratorHelp()},
          {"velmora-import", ImporterHelp()}}) {
        // "velmora-" is 8 characters long, so "velmora-cli" gives "cli". The window program has no
        // suffix and needs a name of its own.
        std::string id = program == "velmora" ? "window" : program.substr(8);
        const std::string version = VersionText(program);
        const auto add = [&](const std::string& name, std::vector<std::string> args, int status,
                             std::string out, std::string err) {
            cases.push_back({id + "_" + name, program, std::move(args), status, std::move(out),
                             std::move(err)});
        };
        add("help", {"--help"}, 0, help, "");
        add("h", {"-h"}, 0, help, "");
        add("version", {"--version"}, 0, version, "");
        add("V", {"-V"}, 0, version, "");
        // Help wins over the version even when it comes second, so the answer does not depend on
        // their order.
        add("help_before_version", {"--version", "--help"}, 0, help, "");
        add("unknown_option", {"--bogus"}, 2, "", Refused(program, "unknown option \"--bogus\""));
        add("unknown_letter", {"-v"}, 2, "", Refused(program, "unknown option \"-v\""));
        // The whole line is parsed before anything is answered, so a mistake after --help still
        // turns the run into a refusal with nothing on standard output.
        add("error_before_help", {"--help", "--bogus"}, 2, "",
            Refused(program, "unknown option \"--bogus\""));
        add("flag_with_value", {"--help=yes"}, 2, "", Refused(program, "--help: takes no value"));
        // 4294967296 is 2^32, one past the largest accepted seed. A parser that wrapped to 32 bits
        // would take it for 0.
        add("seed_out_of_bounds", {"--seed", "4294967296"}, 2, "",
            Refused(program,
                    "--seed: expected a whole number from 0 to 4294967295, found \"4294967296\""));
        add("seed_missing", {"--seed"}, 2, "", Refused(program, "--seed: needs a value S"));
        // A separate value that starts with a dash is taken for a forgotten value. The form with
        // "=" leaves no doubt and is what the message suggests.
        add("seed_looks_like_option", {"--seed", "--help"}, 2, "",
            Refused(program, "--seed: the value \"--help\" looks like an option; write "
                             "--seed=--help if it is meant"));
        add("seed_empty", {"--seed="}, 2, "",
            Refused(program, "--seed: needs a value S, found an empty one"));
    }
    const std::string window = "velmora";
    const std::string cli = "velmora-cli";
    const std::string generator = "velmora-worldgen";
    for (const std::string& program : {window, cli}) {
        const std::string id = program == window ? "window" : "cli";
        cases.push_back({id + "_spawn_out_of_bounds",
                         program,
                         {"--spawn", "10000001"},
                         2,
                         "",
                         Refused(program, "--spawn: expected a whole number from 0 to "
                                          "10000000, found \"10000001\"")});
        // The value is joined with "=" so that it reaches the range check. Written as a separate
        // "-1" it would be refused earlier, for looking like an option.
        cases.push_back({id + "_spawn_negative",
                         program,
                         {"--spawn=-1"},
                         2,
                         "",
                         Refused(program, "--spawn: expected a whole number from 0 to "
                                          "10000000, found \"-1\"")});
        // One positional argument is accepted, so the message names the second.
        cases.push_back({id + "_two_positionals",
                         program,
                         {"a", "b"},
                         2,
                         "",
                         Refused(program, "unexpected argument \"b\"")});
        // After "--" nothing is an option any more: "a" is the one positional allowed, and
        // "--help" is a surplus second one, not a request for help.
        cases.push_back({id + "_options_ended",
                         program,
                         {"--", "a", "--help"},
                         2,
                         "",
                         Refused(program, "unexpected argument \"--help\"")});
    }
    // Qt's own option starts with a single dash. If it counted as unknown, that error would win
    // over --version, as it does over --help.
    cases.push_back({"window_qt_option_let_through",
                     window,
                     {"-platform", "offscreen", "--version"},
                     0,
                     VersionText(window),
                     ""});
    cases.push_back({"window_check_takes_no_value",
                     window,
                     {"--check=1"},
                     2,
                     "",
                     Refused(window, "--check: takes no value")});
    // The upper limit is 2^63 - 1, the largest signed 64-bit number.
    cases.push_back(
        {"cli_steps_not_a_number",
         cli,
         {"--steps", "many"},
         2,
         "",
         Refused(cli, "--steps: expected a whole number from 0 to 9223372036854775807, found "
                      "\"many\"")});
    cases.push_back({"cli_folder_looks_like_option",
                     cli,
                     {"--dir", "-x"},
                     2,
                     "",
                     Refused(cli, "--dir: the value \"-x\" looks like an option; write --dir=-x "
                                  "if it is meant")});
    // Rules between options are not applied once help is asked for. The same "--dump-every 2"
    // without --help is refused in the next case.
    cases.push_back(
        {"cli_checks_skipped_for_help", cli, {"--help", "--dump-every", "2"}, 0, CliHelp(), ""});
    cases.push_back({"cli_checks_together",
                     cli,
                     {"--dump-every", "2"},
                     2,
                     "",
                     Refused(cli, "--dump-every: needs --dump")});
    cases.push_back({"cli_folder_twice",
                     cli,
                     {"--dir", "a", "b"},
                     2,
                     "",
                     Refused(cli, "--dir and FOLDER both name the world folder; give one of "
                                  "them")});
    cases.push_back({"worldgen_nothing_to_do",
                     generator,
                     {},
                     2,
                     "",
                     Refused(generator, "nothing to do: give --out DIR, --art DIR, --icons DIR "
                                        "or several")});
    cases.push_back({"worldgen_columns_out_of_bounds",
                     generator,
                     {"--columns", "1", "--out", "c"},
                     2,
                     "",
                     Refused(generator, "--columns: expected a whole number from 2 to 2000, "
                                        "found \"1\"")});
    cases.push_back({"worldgen_no_positional",
                     generator,
                     {"stray", "--out", "c"},
                     2,
                     "",
                     Refused(generator, "unexpected argument \"stray\"")});
    // Each number is within its own bounds, so the refusal comes from planning the city: with two
    // rows and an odd number of columns, one corner would keep a single road. It still counts as a
    // usage error, with status 2.
    cases.push_back({"worldgen_plan_refused",
                     generator,
                     {"--columns", "3", "--rows", "2", "--graph-only", "--out", "c"},
                     2,
                     "",
                     Refused(generator, "a city of 3 x 2 would leave the junction at column 0, "
                                        "row 0 a dead end")});
    const std::string importer = "velmora-import";
    cases.push_back({"import_no_file",
                     importer,
                     {"--out", "w"},
                     2,
                     "",
                     Refused(importer, "no FILE to import")});
    // No city.osm exists in the working folder, yet the missing --out is what gets reported: the
    // command line is judged before the input is opened.
    cases.push_back({"import_no_out",
                     importer,
                     {"city.osm"},
                     2,
                     "",
                     Refused(importer, "no --out DIR to write the world into")});
    cases.push_back({"import_box_of_two",
                     importer,
                     {"city.osm", "--out", "w", "--bbox", "13,52"},
                     2,
                     "",
                     Refused(importer, "--bbox: expected four numbers W,S,E,N in degrees, found "
                                       "\"13,52\"")});
    // All four numbers parse, but west 14 lies beyond east 13, so the box as a whole is refused.
    cases.push_back({"import_box_turned",
                     importer,
                     {"city.osm", "--out", "w", "--bbox", "14,52,13,53"},
                     2,
                     "",
                     Refused(importer, "the box needs west < east and south < north")});
    cases.push_back({"import_scale_out_of_range",
                     importer,
                     {"city.osm", "--out", "w", "--scale", "0"},
                     2,
                     "",
                     Refused(importer, "the scale must be from 0.5 to 50 pixels per metre")});
    cases.push_back({"import_merge_not_a_number",
                     importer,
                     {"city.osm", "--out", "w", "--merge", "far"},
                     2,
                     "",
                     Refused(importer, "--merge: expected a number, found \"far\"")});
    // Here the command line is fine and the work itself fails, hence status 1 and no hint to try
    // --help.
    cases.push_back({"import_missing_file",
                     importer,
                     {"city.osm", "--out", "w"},
                     1,
                     "",
                     "velmora-import: city.osm: cannot open: No such file or directory\n"});
    return cases;
}

// Holds no shared state; every case makes its own scratch folder in the test body.
class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, PrintsExactlyThisWithThisStatus) {
    const CommandLineCase& c = GetParam();
    TempDir scratch;
    // A folder below the scratch folder, so that the caught out.txt and err.txt lie outside it and
    // do not upset the check that it stays empty.
    const fs::path folder = scratch.Path() / "work";
    fs::create_directory(folder);
    const Output output = RunProgram(scratch, folder, kNoDisplay, ProgramPath(c.program), c.args);
    EXPECT_EQ(output.status, c.status);
    EXPECT_EQ(output.out, c.out);
    EXPECT_EQ(output.err, c.err);
    // Holds for failing runs too: a refused generator or importer must not have created its "c" or
    // "w" folder.
    EXPECT_TRUE(fs::is_empty(folder)) << "files left behind";
}

INSTANTIATE_TEST_SUITE_P(Programs, CommandLineTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// The help is the same text everywhere: GNU's usage line, which help2man
// turns into the manual page's synopsis, lines of at most 79 characters
// ending in LF.
TEST(CommandLineHelp, StartsWithTheUsageAndKeepsToEightyColumns) {
    for (const auto& [help, usage] :
         {std::pair(WindowHelp(), "Usage: velmora [OPTIONS] [FOLDER|FILE]\n"),
          std::pair(CliHelp(), "Usage: velmora-cli [OPTIONS] [FOLDER]\n"),
          std::pair(GeneratorHelp(), "Usage: velmora-worldgen [OPTIONS]\n"),
          std::pair(ImporterHelp(), "Usage: velmora-import [OPTIONS] FILE\n")}) {
        // Searching backwards from position 0 can only match at the very start, so this is a test
        // for a prefix.
        EXPECT_EQ(help.rfind(usage, 0), 0u) << help;
        EXPECT_EQ(help.find('\r'), std::string::npos);
        std::istringstream lines(help);
        for (std::string line; std::getline(lines, line);) {
            // `getline` has removed the LF, so it is not counted.
            EXPECT_LE(line.size(), 79u) << line;
        }
    }
}

// The runner's FOLDER is --dir FOLDER, also after "--" for a folder whose
// name starts with a dash.
TEST(CommandLineFolder, ActsAsDir) {
    TempDir scratch;
    const fs::path folder = scratch.Path() / "work";
    fs::create_directories(folder / "-x");
    WriteTestWorld(folder / "-x");
    // "-" sends the dump to standard output, where runs can be compared. It is accepted as a value
    // although it starts with a dash.
    const std::vector<std::string> run = {"--steps", "20", "--dump", "-", "--dump-every", "10"};
    // Puts the common options in front, because after a "--" in `args` they would be read as
    // positional arguments.
    const auto with = [&](std::vector<std::string> args) {
        args.insert(args.begin(), run.begin(), run.end());
        return RunProgram(scratch, folder, "", VELMORA_CLI, args);
    };
    const Output byDir = with({"--dir=-x"});
    ASSERT_EQ(byDir.status, 0) << byDir.err;
    // Without this, runs that all print nothing would count as equal.
    ASSERT_NE(byDir.out, "");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--", "-x"}, {"./-x"}, {"--dir", "./-x"}}) {
        const Output output = with(args);
        EXPECT_EQ(output.status, 0) << args.back() << ": " << output.err;
        EXPECT_EQ(output.out, byDir.out) << args.back();
    }
}

// `velmora --check` as a script runs it: no display and no platform chosen.
class WindowCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(City());
        WriteTestWorld(City());
    }

    fs::path City() const { return m_scratch.Path() / "city"; }
    // The fixture never creates this folder, so its existence after a run shows that the program
    // wrote settings.
    fs::path Config() const { return m_scratch.Path() / "config"; }

    // Unlike kNoDisplay this also unsets QT_QPA_PLATFORM, so the program must find a way to run
    // without a display by itself. The settings are redirected into the scratch folder, away from
    // the user's own. `folder` is only the working folder; what gets checked is `target`.
    Output Check(const fs::path& folder, const std::string& target) const {
        const std::string script = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
                                   "XDG_CONFIG_HOME=" +
                                   ShellQuoted(Config().string());
        return RunProgram(m_scratch, folder, script, VELMORA_WINDOW, {"--check", target});
    }

    // The exact text --check must print, built from a world this test loaded itself, so the counts
    // need no fixed numbers here.
    static std::string Report(const CWorld& world) {
        return "world: " + world.m_sourceFolder.string() +
               "\nstep: " + std::to_string(world.StepNumber()) +
               "\njunctions: " + std::to_string(world.m_junctions.size()) +
               "\ncars: " + std::to_string(world.m_cars.size()) + "\n";
    }

    TempDir m_scratch;
};

TEST_F(WindowCheckTest, ReportsTheFolderNamedAndLeavesTheSettingsAlone) {
    CWorld world;
    LoadWorld(world, City());
    // The working folder is the city's parent, so the answer can only come from the path given.
    const Output output = Check(m_scratch.Path(), City().string());
    EXPECT_EQ(output.status, 0) << output.err;
    EXPECT_EQ(output.out, Report(world));
    // Closing the window would save its offscreen layout as the user's.
    EXPECT_FALSE(fs::exists(Config())) << "the check wrote settings";
}

// A dialog would wait until the run is killed; the reason goes to standard
// error instead.
TEST_F(WindowCheckTest, ReportsALoadErrorOnStandardErrorWithoutADialog) {
    // Replaces the good file written by SetUp. Its second line has five fields where the loader
    // wants seven, which is what the message below reports.
    WriteFile(City() / "Roads.txt", "1\n0 320 96 4 1\n");
    const Output output = Check(m_scratch.Path(), City().string());
    EXPECT_EQ(output.status, 1);
    EXPECT_EQ(output.out, "");
    EXPECT_NE(output.err.find("Failed to create empty document.\n" + City().string() +
                              ": Roads.txt: line 2: expected 7 fields, found 5\n"),
              std::string::npos)
        << output.err;
}

// The saved simulation, not the city of the working folder.
TEST_F(WindowCheckTest, ReportsTheSimulationOfASnapshot) {
    const fs::path snapshot = m_scratch.Path() / "half.velmora";
    const std::string save = ShellQuoted(VELMORA_CLI) + " --dir " + ShellQuoted(City().string()) +
                             " --steps 57 --spawn 20 --save-state " +
                             ShellQuoted(snapshot.string()) + " 2> /dev/null";
    ASSERT_EQ(std::system(save.c_str()), 0);
    CWorld world;
    RestoreSnapshot(world, snapshot);
    // Makes sure the expected report describes the saved moment, 57 steps in.
    ASSERT_EQ(world.StepNumber(), 57);
    // Runs in another world's folder than the one the snapshot was made from, so falling back to
    // the working folder would show in the report.
    const Output output = Check(VELMORA_WORLD_DIR, snapshot.string());
    EXPECT_EQ(output.status, 0) << output.err;
    EXPECT_EQ(output.out, Report(world));
}

} // namespace

} // namespace velmora
