#pragma once

#include <stdexcept>
#include <string>

namespace velmora {

// A world file that cannot be used. It names the file as the world refers to
// it, the line (0 when the fault is not tied to a line) and what is wrong, so
// that one line of text tells the user where to look.
class LoadError : public std::runtime_error {
  public:
    LoadError(std::string file, int line, std::string reason);

    const std::string& File() const { return m_file; }
    int Line() const { return m_line; }
    const std::string& Reason() const { return m_reason; }

  private:
    std::string m_file;
    int m_line;
    std::string m_reason;
};

// "Roads.txt: line 5: expected 7 fields, found 4", or without "line N: " for
// line 0.
std::string FormatLoadError(const std::string& file, int line, const std::string& reason);

} // namespace velmora
