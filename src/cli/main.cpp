#include <unistd.h>

#include <cerrno>
#include <exception>
#include <iostream>
#include <optional>

#include "cli/options.hpp"
#include "cli/runner.hpp"
#include "cmdline/command_line.hpp"
#include "load/printable_text.hpp"
#include "output_stream.hpp"

namespace {

constexpr const char* kStandardOutput = "standard output";

int Fail(const std::exception& error) {
    std::cerr << "velmora-cli: " << velmora::EscapeControlBytes(error.what()) << "\n";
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
    try {
        RunCli(options, out, std::cerr, isatty(STDERR_FILENO) == 1);
        out.flush();
        velmora::CheckWritten(out, kStandardOutput);
        return 0;
    } catch (const velmora::OutputError& error) {
        if (error.Errno() == EPIPE) {
            velmora::EndByClosedPipe();
        }
        return Fail(error);
    } catch (const std::exception& error) {
        out.flush();
        return Fail(error);
    }
}
