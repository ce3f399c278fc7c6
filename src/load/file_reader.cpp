/*
 * Reads a whole file into a string, checking its size at opening before any memory is taken for
 * it.
 */
#include "load/file_reader.hpp"

#include "load/file_error.hpp"
#include "load/input_file.hpp"
#include "load/number_text.hpp"

namespace velmora {

std::string ReadFileBytes(const std::filesystem::path& path, const std::string& fileName) {
    velmora::CInputFile file(path, fileName);
    if (file.Size() > kMaxTextFileBytes) {
        throw FileError(fileName, 0,
                        "is " + GroupedNumber(file.Size()) + " bytes long, more than the " +
                            GroupedNumber(kMaxTextFileBytes) + " that a text file may have");
    }
    std::string bytes;
    // A file that has shrunk since opening gives a shorter string; bytes added since are not read.
    file.ReadInto(bytes, static_cast<std::size_t>(file.Size()));
    return bytes;
}

} // namespace velmora
