#include "load/file_reader.hpp"

#include <fstream>

#include "load/load_error.hpp"

namespace velmora {

std::string ReadFileBytes(const std::filesystem::path& path, const std::string& fileName) {
    // A folder opens like a file on some systems and then reads as empty.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        throw LoadError(fileName, 0, "cannot open: it is a folder");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        throw LoadError(fileName, 0, "cannot open");
    }
    std::string bytes;
    char chunk[1 << 16];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        throw LoadError(fileName, 0, "cannot read");
    }
    return bytes;
}

} // namespace velmora
