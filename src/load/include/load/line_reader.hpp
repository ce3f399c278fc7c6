#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmora {

// Splits text into lines as a text-mode reader sees them: a line ends at a line
// feed, a carriage return directly before it is dropped, and a last line
// without a line feed still counts. Reading past the end yields empty lines.
class CLineReader {
  public:
    explicit CLineReader(std::string_view text) : m_text(text) {}

    bool AtEnd() const { return m_pos >= m_text.size(); }
    std::string_view Next();
    // The number, from 1, of the line that Next returned last.
    int64_t LineNumber() const { return m_lineNumber; }

  private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    int64_t m_lineNumber = 0;
};

} // namespace velmora
