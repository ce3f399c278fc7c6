#pragma once

#include <filesystem>

#include "cmdline/option_table.hpp"
#include "import/import_options.hpp"

namespace velmora::importer {

struct ImportCommand {
    std::filesystem::path input;
    std::filesystem::path out;
    osm::ImportOptions options;
};

// `velmora-import [OPTIONS] FILE`: one table that reads the options into
// `command` and prints the help; `command` must outlive it.
COptionTable OptionTable(ImportCommand& command);

} // namespace velmora::importer
