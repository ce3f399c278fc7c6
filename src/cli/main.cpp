#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <exception>
#include <iostream>

#include "cli/options.hpp"
#include "cli/runner.hpp"
#include "load/printable_text.hpp"
#include "output_stream.hpp"
#include "velmora/version.hpp"

namespace {

constexpr const char* kStandardOutput = "standard output";

// A reader that went away is no error of the run: end as a program that
// writes into a closed pipe ends, even when SIGPIPE was ignored on the way in.
[[noreturn]] void EndByClosedPipe() {
    std::signal(SIGPIPE, SIG_DFL);
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigprocmask(SIG_UNBLOCK, &pipe, nullptr);
    std::raise(SIGPIPE);
    _exit(128 + SIGPIPE);
}

int Fail(const std::exception& error) {
    std::cerr << "velmora-cli: " << velmora::EscapeControlBytes(error.what()) << "\n";
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace velmora::cli;
    std::ios::sync_with_stdio(false);
    velmora::CFdStreamBuf outBuffer(STDOUT_FILENO);
    std::ostream out(&outBuffer);
    CliOptions options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const UsageError& error) {
        std::cerr << "velmora-cli: " << velmora::EscapeControlBytes(error.what()) << "\n\n"
                  << UsageText();
        return 2;
    }
    try {
        if (options.help || options.version) {
            out << (options.help ? UsageText() : velmora::VersionText("velmora-cli"));
        } else {
            RunCli(options, out, std::cerr, isatty(STDERR_FILENO) == 1);
        }
        out.flush();
        velmora::CheckWritten(out, kStandardOutput);
        return 0;
    } catch (const velmora::OutputError& error) {
        if (error.Errno() == EPIPE) {
            EndByClosedPipe();
        }
        return Fail(error);
    } catch (const std::exception& error) {
        out.flush();
        return Fail(error);
    }
}
