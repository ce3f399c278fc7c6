/*
 * Joins file, line and reason into the one message that what() returns, while the error keeps the
 * three parts unescaped for its getters.
 */
#include "load/file_error.hpp"

#include <utility>

#include "load/printable_text.hpp"

namespace velmora {

std::string FormatFileError(const std::string& file, int64_t line, const std::string& reason) {
    std::string text = velmora::PrintableText(file) + ": ";
    if (line > 0) {
        text += "line " + std::to_string(line) + ": ";
    }
    return text + velmora::EscapeControlBytes(reason);
}

// The base is initialised first, so the message is formatted before the strings are moved.
FileError::FileError(std::string file, int64_t line, std::string reason)
    : std::runtime_error(FormatFileError(file, line, reason)), m_file(std::move(file)),
      m_line(line), m_reason(std::move(reason)) {}

} // namespace velmora
