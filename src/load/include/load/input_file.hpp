#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace velmora {

// A regular file opened for reading. Opening never blocks: a named pipe, a
// device, a socket or a folder is refused with what it is, so that no input
// can stall the program or feed it without end. Failures raise a FileError
// naming the file as `fileName`, with the system's reason.
class CInputFile {
  public:
    CInputFile(const std::filesystem::path& path, const std::string& fileName);
    ~CInputFile();
    CInputFile(const CInputFile&) = delete;
    CInputFile& operator=(const CInputFile&) = delete;

    // The size of the file when it was opened.
    uint64_t Size() const { return m_size; }
    // Appends up to `count` more bytes to `bytes`; fewer only where the file ends.
    void ReadInto(std::string& bytes, std::size_t count);

  private:
    int m_fd = -1;
    uint64_t m_size = 0;
    std::string m_name;
};

// What stands at `path`, following links, if it is anything but a regular
// file: "a folder", "a named pipe", "a character device" and so on; nullptr
// for a regular file or for nothing at all.
const char* SpecialFileKind(const std::filesystem::path& path);

} // namespace velmora
