/*
 * Builds a one-line message from file, line and reason, and keeps the parts for the getters.
 */
#include "load/load_error.hpp"

#include <utility>

namespace velmora {

std::string FormatLoadError(const std::string& file, int line, const std::string& reason) {
    std::string text = file + ": ";
    if (line > 0) {
        text += "line " + std::to_string(line) + ": ";
    }
    return text + reason;
}

// The message is formatted before the moves, since the base is initialised first.
LoadError::LoadError(std::string file, int line, std::string reason)
    : std::runtime_error(FormatLoadError(file, line, reason)), m_file(std::move(file)),
      m_line(line), m_reason(std::move(reason)) {}

} // namespace velmora
