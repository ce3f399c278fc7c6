#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace velmora {

// An empty directory of its own for one test, in the test temporary
// directory, so that test runs side by side never share files.
inline std::filesystem::path ScratchDirectory(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) /
                                      ("velmora-tests-" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace velmora
