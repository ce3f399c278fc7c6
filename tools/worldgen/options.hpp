#pragma once

#include <QStringList>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <variant>

namespace velmora::worldgen {

struct GeneratorOptions {
    std::optional<std::filesystem::path> worldDirectory; // --out
    std::optional<std::filesystem::path> artDirectory;   // --art
    std::optional<std::filesystem::path> iconDirectory;  // --icons
    int columns = 5;
    int rows = 4;
    uint64_t seed = 1;
    bool graphOnly = false;
};

// Reads the command line (the program first): the options to run with, or
// the status to exit with at once (0 after --help or --version, 2 after a
// usage error), the text for the user already printed.
std::variant<GeneratorOptions, int> ParseOptions(const QStringList& arguments);

} // namespace velmora::worldgen
