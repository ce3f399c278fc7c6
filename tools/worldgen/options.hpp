#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "cmdline/option_table.hpp"

namespace velmora::worldgen {

struct GeneratorOptions {
    std::optional<std::filesystem::path> worldDirectory; // --out
    std::optional<std::filesystem::path> artDirectory;   // --art
    std::optional<std::filesystem::path> iconDirectory;  // --icons
    std::optional<std::filesystem::path> roadsFile;      // --roads
    int columns = 5;
    int rows = 4;
    uint32_t seed = 1;
    bool graphOnly = false;
};

// `velmora-worldgen [OPTIONS]`: one table that reads the options into
// `options` and prints the help; `options` must outlive it.
COptionTable OptionTable(GeneratorOptions& options);

} // namespace velmora::worldgen
