#pragma once

#include <filesystem>
#include <string>

namespace velmora {

// The whole content of the file at `path`. Failures raise a LoadError that
// names the file as `fileName`, the name the world refers to it by.
std::string ReadFileBytes(const std::filesystem::path& path, const std::string& fileName);

} // namespace velmora
