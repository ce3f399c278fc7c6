#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cmdline/option_table.hpp"

namespace velmora {

// For main(): reads the command line with `table` and answers what needs no
// run. Returns the status to exit with at once: 0 after printing the help or
// the version on standard output, 1 when that could not be written, 2 after
// a usage error (printed on standard error with one line pointing to
// --help); nothing when the program is to run.
std::optional<int> ReadCommandLine(const COptionTable& table, int argc, const char* const argv[]);

// What a usage error prints: "PROGRAM: MESSAGE" and the line pointing to
// --help.
std::string UsageErrorText(std::string_view program, std::string_view message);

// A reader that went away is no error of the program: ends it as a program
// that writes into a closed pipe ends, even when SIGPIPE was ignored on the
// way in.
[[noreturn]] void EndByClosedPipe();

// Ends the program as `signal` ends it by default (Ctrl+C, a closed pipe),
// even when it was ignored or blocked on the way in; for use once the run
// has cleaned up after itself.
[[noreturn]] void EndBySignal(int signal);

} // namespace velmora
