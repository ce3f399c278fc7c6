#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace velmora {

// The largest text file that is read: far beyond the road graph of any city
// that a map picture can show, and small enough to hold in memory.
constexpr uint64_t kMaxTextFileBytes = uint64_t{1} << 30;

// The whole content of the regular file at `path`, at most kMaxTextFileBytes.
// Failures raise a FileError that names the file as `fileName`, the name the
// world refers to it by.
std::string ReadFileBytes(const std::filesystem::path& path, const std::string& fileName);

} // namespace velmora
