/*
 * Walks a text by position, returning views into it, so the text must outlive the lines.
 */
#include "load/line_reader.hpp"

namespace velmora {

std::string_view CLineReader::Next() {
    ++m_lineNumber;
    if (AtEnd()) {
        return {};
    }
    std::size_t end = m_text.find('\n', m_pos);
    std::string_view line;
    if (end == std::string_view::npos) {
        line = m_text.substr(m_pos);
        m_pos = m_text.size();
    } else {
        line = m_text.substr(m_pos, end - m_pos);
        m_pos = end + 1;
        // Only a line feed drops the carriage return: "a\r\nb\r" gives "a", then "b\r".
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
    }
    return line;
}

} // namespace velmora
