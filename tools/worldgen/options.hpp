#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct GeneratorOptions {
    std::optional<std::filesystem::path> worldDirectory; // --out
    std::optional<std::filesystem::path> artDirectory;   // --art
    int columns = 5;
    int rows = 4;
    uint64_t seed = 1;
    bool graphOnly = false;
    bool help = false;
};

// Reads the command line (without the program name). Throws
// std::invalid_argument with a message for the user on anything unknown or
// malformed.
GeneratorOptions ParseOptions(const std::vector<std::string>& arguments);

const char* UsageText();
