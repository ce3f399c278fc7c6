#include <unistd.h>

#include <exception>
#include <iostream>

#include "cli/options.hpp"
#include "cli/runner.hpp"
#include "velmora/version.hpp"

int main(int argc, char* argv[]) {
    using namespace velmora::cli;
    std::ios::sync_with_stdio(false);
    CliOptions options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const UsageError& error) {
        std::cerr << "velmora-cli: " << error.what() << "\n\n" << UsageText();
        return 2;
    }
    if (options.help || options.version) {
        std::cout << (options.help ? UsageText() : velmora::VersionText("velmora-cli"));
        std::cout.flush();
        return std::cout ? 0 : 1;
    }
    try {
        RunCli(options, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
        std::cout.flush();
        return std::cout ? 0 : 1;
    } catch (const std::exception& error) {
        std::cout.flush();
        std::cerr << "velmora-cli: " << error.what() << "\n";
        return 1;
    }
}
