#pragma once

#include <QStringList>
#include <filesystem>
#include <variant>

#include "import/import_options.hpp"

namespace velmora::importer {

struct ImportCommand {
    std::filesystem::path input;
    std::filesystem::path out;
    osm::ImportOptions options;
};

// Reads the command line (the program first): what to import, or the status
// to exit with at once (0 after --help or --version, 2 after a usage error),
// the text for the user already printed.
std::variant<ImportCommand, int> ParseOptions(const QStringList& arguments);

} // namespace velmora::importer
