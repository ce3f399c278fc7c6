#include <unistd.h>

#include <cerrno>
#include <exception>
#include <optional>
#include <ostream>

#include "cli/options.hpp"
#include "cli/runner.hpp"
#include "cmdline/command_line.hpp"
#include "interrupt_watch.hpp"
#include "load/printable_text.hpp"
#include "output_stream.hpp"

namespace {

constexpr const char* kStandardOutput = "standard output";

int Fail(const std::exception& error, std::ostream& err) {
    err << "velmora-cli: " << velmora::EscapeControlBytes(error.what()) << "\n";
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace velmora::cli;
    CliOptions options;
    if (const std::optional<int> status =
            velmora::ReadCommandLine(OptionTable(options), argc, argv)) {
        return *status;
    }
    std::ios::sync_with_stdio(false);
    velmora::CFdStreamBuf outBuffer(STDOUT_FILENO);
    std::ostream out(&outBuffer);
    // Standard error as standard output is written, so that a failed write
    // to it (a full disk, a closed pipe) fails the run too; unbuffered, so
    // that warnings and the progress bar show at once.
    velmora::CFdStreamBuf errBuffer(STDERR_FILENO);
    std::ostream err(&errBuffer);
    err << std::unitbuf;
    try {
        RunCli(options, out, err, isatty(STDERR_FILENO) == 1);
        out.flush();
        velmora::CheckWritten(out, kStandardOutput);
        return 0;
    } catch (const Interrupted& interrupted) {
        out.flush();
        velmora::EndBySignal(interrupted.Signal());
    } catch (const velmora::OutputError& error) {
        if (error.Errno() == EPIPE) {
            velmora::EndByClosedPipe();
        }
        return Fail(error, err);
    } catch (const std::exception& error) {
        out.flush();
        return Fail(error, err);
    }
}
