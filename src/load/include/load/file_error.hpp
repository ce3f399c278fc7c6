#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace velmora {

// A file that cannot be used: a world file, a run script or snapshot that
// cannot be read, or an output that cannot be written. It names the file as
// the user or the world refers to it, the line (0 when the fault is not tied
// to a line) and what is wrong, so that one line of text tells the user where
// to look.
class FileError : public std::runtime_error {
  public:
    FileError(std::string file, int64_t line, std::string reason);

    const std::string& File() const { return m_file; }
    int64_t Line() const { return m_line; }
    const std::string& Reason() const { return m_reason; }

  private:
    std::string m_file;
    int64_t m_line;
    std::string m_reason;
};

// "Roads.txt: line 5: expected 7 fields, found 4", or without "line N: " for
// line 0. The file name is shortened if very long and no control byte of the
// name or the reason reaches the text.
std::string FormatFileError(const std::string& file, int64_t line, const std::string& reason);

} // namespace velmora
