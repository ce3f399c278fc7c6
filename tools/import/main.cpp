#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <unistd.h>

#include "cmdline/command_line.hpp"
#include "import/command_options.hpp"
#include "import/importer.hpp"
#include "import_world/world_folder.hpp"

namespace {

// A line on the terminal that follows the import; nothing when the error
// stream goes to a file.
velmora::osm::ProgressCallback ProgressLine() {
    if (!::isatty(STDERR_FILENO)) {
        return {};
    }
    return [](const velmora::osm::ImportProgress& progress) {
        std::fprintf(stderr, "\r%-20s %3d%%", progress.stage,
                     static_cast<int>(progress.fraction * 100));
        if (progress.fraction >= 1) {
            std::fputc('\n', stderr);
        }
        return true;
    };
}

} // namespace

int main(int argc, char** argv) {
    using namespace velmora;
    importer::ImportCommand command;
    const COptionTable table = importer::OptionTable(command);
    if (const std::optional<int> status = ReadCommandLine(table, argc, argv)) {
        return *status;
    }
    try {
        osm::ImportResult result = osm::ImportOsm(command.input, command.options, ProgressLine());
        osm::WriteImportedWorld(result, command.out);
        std::cout << osm::ReportText(result.report) << "World written to " << command.out.string()
                  << "\n";
        return 0;
    } catch (const std::invalid_argument& error) {
        // Options that make no sense for this file, found while importing it.
        std::cerr << UsageErrorText(table.Program(), error.what());
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "velmora-import: " << error.what() << "\n";
        return 1;
    }
}
