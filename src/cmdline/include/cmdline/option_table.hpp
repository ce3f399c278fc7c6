#pragma once

// The command line of every Velmora program, without Qt, so that the headless
// runner and the Qt programs read options the same way and say the same
// things about them.
//
// A program describes its options once, as a table of rows bound to its own
// options struct; the same table parses argv and prints --help:
//
//     struct ImportOptions { std::string out; uint32_t seed = 0; bool quiet = false; };
//
//     COptionTable ImportTable(ImportOptions& options) {
//         COptionTable table("velmora-import", "[OPTIONS] FILE",
//                            "Turns a map file into a Velmora world.");
//         table.Add(TextRow("--out", "DIR", "write the world into DIR", options.out))
//             .Add(TurnSeedRow(options.seed))
//             .Add(FlagRow("--quiet", "print nothing but errors", options.quiet))
//             .AddPositional("FILE", "the map file to read", [&](std::string_view v) { ... })
//             .AddCheck([&](const GivenOptions& given) {
//                 if (!given.contains("--out")) throw UsageError("--out: needs a folder");
//             })
//             .AddNotes("Exit status: 0 success, 1 read or write error, 2 usage error.\n");
//         return table;
//     }
//
//     int main(int argc, char* argv[]) {
//         ImportOptions options;
//         if (const std::optional<int> status = ReadCommandLine(ImportTable(options), argc, argv))
//         {
//             return *status; // help, version or a usage error: already printed
//         }
//         ...
//     }
//
// Every table answers -h/--help and -V/--version. The rules, the same in every
// program:
// - "--name VALUE" and "--name=VALUE"; a flag takes no value.
// - A value that looks like an option ("--dump --stats") is refused unless
//   joined with "=", since it more likely is a forgotten value than a file
//   named "--stats"; an empty value is refused too.
// - "--" ends the options: every argument after it is positional, so a folder
//   named "-x" is given as "-- -x".
// - An option given twice, an unknown option and a positional argument that
//   the program does not take are usage errors.
// - A usage error prints "PROGRAM: MESSAGE" and one line pointing to --help on
//   standard error, and exits with status 2. Messages that are about one
//   option start with it: "--seed: expected a whole number from 0 to
//   4294967295, found "x"".

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A command line that cannot be run: the parser's and the rows' errors, and
// a program's checks of its options taken together.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads one option's value; throws UsageError when it is not one. A flag's
// function is called with an empty value.
using ApplyValue = std::function<void(std::string_view value)>;

// One row of an option table: what the parser accepts and what --help shows.
struct OptionRow {
    std::string name;  // "--steps"; Qt's own options are spelled "-platform"
    std::string value; // the value's name in the help ("N"); empty for a flag
    std::string help;  // lower case, no full stop: "run N simulation steps (default: 100)"
    ApplyValue apply;
    char letter = 0;     // a one-letter spelling: 'h' accepts "-h"
    bool hidden = false; // accepted, but not listed in the help
};

// The names of the rows given on a command line ("--dir"), and the name of
// the positional argument when it was given ("FOLDER").
using GivenOptions = std::set<std::string, std::less<>>;

// What a command line asks for once it has been read.
enum class Request { kRun, kHelp, kVersion };

class COptionTable {
  public:
    // `synopsis` follows the program's name in the usage line ("[OPTIONS]
    // [FOLDER]"); `about` is the paragraph under it, with its own line breaks.
    COptionTable(std::string program, std::string synopsis, std::string about);

    COptionTable& Add(OptionRow row);
    // The one positional argument the program takes, named as in the synopsis.
    COptionTable& AddPositional(std::string name, std::string help, ApplyValue apply);
    // Runs after a command line that asks to run was read whole; throws
    // UsageError for options that cannot go together.
    COptionTable& AddCheck(std::function<void(const GivenOptions& given)> check);
    // Text printed after the options in the help, with its own line breaks.
    COptionTable& AddNotes(std::string text);

    // Reads `argv` (argv[0] is the program) into the rows' targets. Throws
    // UsageError for the first fault; --help and --version skip the checks.
    Request Parse(int argc, const char* const argv[]) const;

    // The usage line, the options and the notes, lines wrapped at 80 columns.
    std::string HelpText() const;
    const std::string& Program() const { return m_program; }

  private:
    const OptionRow* Find(std::string_view name) const;

    std::string m_program;
    std::string m_synopsis;
    std::string m_about;
    std::vector<OptionRow> m_rows;
    std::string m_positionalName; // empty: no positional argument
    std::string m_positionalHelp;
    ApplyValue m_positional;
    std::vector<std::function<void(const GivenOptions&)>> m_checks;
    std::string m_notes;
};

} // namespace velmora
