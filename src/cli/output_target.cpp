/*
 * Sends text to standard output, a file or nowhere, with m_stream null for nowhere.
 */
#include "output_target.hpp"

namespace velmora::cli {

COutputTarget::COutputTarget(const std::string& fileName, std::ostream& out) : m_name(fileName) {
    if (fileName == "-") {
        m_name = "standard output";
        m_stream = &out;
    } else if (!fileName.empty()) {
        m_file.emplace(fileName);
        m_stream = &m_file->Stream();
    }
}

void COutputTarget::Write(std::string_view text) {
    if (m_stream == nullptr) {
        return;
    }
    // This may only fill the buffer, so a failure can surface at a later Write or in Close.
    m_stream->write(text.data(), static_cast<std::streamsize>(text.size()));
    velmora::CheckWritten(*m_stream, m_name);
}

void COutputTarget::Close() {
    if (m_file) {
        m_file->Close();
    } else if (m_stream != nullptr) {
        // Standard output belongs to the caller, so it is flushed but not closed.
        m_stream->flush();
        velmora::CheckWritten(*m_stream, m_name);
    }
}

} // namespace velmora::cli
