#include "dump_sink.hpp"

#include "cli/dump.hpp"

namespace velmora::cli {

CDumpSink::CDumpSink(const std::string& fileName, std::ostream& out) : m_name(fileName) {
    if (fileName == "-") {
        m_name = "standard output";
        m_stream = &out;
    } else if (!fileName.empty()) {
        m_file.emplace(fileName);
        m_stream = &m_file->Stream();
    }
}

void CDumpSink::Write(const CWorld& world, int64_t step) {
    if (m_stream == nullptr) {
        return;
    }
    m_line.clear();
    AppendDumpLine(m_line, world, step);
    m_stream->write(m_line.data(), static_cast<std::streamsize>(m_line.size()));
    velmora::CheckWritten(*m_stream, m_name);
}

void CDumpSink::Close() {
    if (m_file) {
        m_file->Close();
    } else if (m_stream != nullptr) {
        m_stream->flush();
        velmora::CheckWritten(*m_stream, m_name);
    }
}

} // namespace velmora::cli
