/*
 * Handles the ways a program ends without a run: help, version or a usage error, and an end by
 * signal. Text goes out through write() directly, so the errno of a failure is at hand to tell a
 * closed pipe from other errors.
 */
#include "cmdline/command_line.hpp"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "load/printable_text.hpp"
#include "velmora/version.hpp"

namespace velmora {

namespace {

// Writes all of `text` to `fd`; returns the errno of a write that failed, or 0.
int WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        // An interrupted write falls through and is tried again with the same text; a partial one
        // drops only what was written.
        if (written < 0 && errno != EINTR) {
            return errno;
        }
        if (written > 0) {
            text.remove_prefix(static_cast<std::size_t>(written));
        }
    }
    return 0;
}

// Prints the help or the version; the status to exit with.
int Answer(std::string_view program, const std::string& text) {
    const int error = WriteAll(STDOUT_FILENO, text);
    if (error == 0) {
        return 0;
    }
    // EPIPE comes back only if SIGPIPE did not already end the program, as when it is ignored.
    if (error == EPIPE) {
        EndByClosedPipe();
    }
    WriteAll(STDERR_FILENO, std::string(program) +
                                ": standard output: cannot write: " + std::strerror(error) + "\n");
    return 1;
}

} // namespace

std::optional<int> ReadCommandLine(const COptionTable& table, int argc, const char* const argv[]) {
    try {
        switch (table.Parse(argc, argv)) {
        case Request::kHelp:
            return Answer(table.Program(), table.HelpText());
        case Request::kVersion:
            return Answer(table.Program(), VersionText(table.Program()));
        case Request::kRun:
            break;
        }
    } catch (const UsageError& error) {
        WriteAll(STDERR_FILENO, UsageErrorText(table.Program(), error.what()));
        return 2;
    }
    return std::nullopt;
}

std::string UsageErrorText(std::string_view program, std::string_view message) {
    return std::string(program) + ": " + EscapeControlBytes(message) + "\nTry '" +
           std::string(program) + " --help' for more information.\n";
}

// The default action is restored before unblocking, so a signal already pending meets it too.
// Raised while still blocked, the signal would merely stay pending.
void EndBySignal(int signal) {
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(signal);
    // Reached only if the signal did not end the process; the status follows the shell's
    // convention, 128 + 13 = 141 for SIGPIPE on Linux.
    _exit(128 + signal);
}

void EndByClosedPipe() {
    EndBySignal(SIGPIPE);
}

} // namespace velmora
