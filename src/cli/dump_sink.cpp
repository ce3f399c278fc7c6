#include "dump_sink.hpp"

#include "cli/dump.hpp"
#include "load/load_error.hpp"

namespace velmora::cli {

CDumpSink::CDumpSink(const std::string& fileName, std::ostream& out) : m_name(fileName) {
    if (fileName == "-") {
        m_stream = &out;
    } else if (!fileName.empty()) {
        m_file.open(fileName, std::ios::binary);
        if (!m_file.is_open()) {
            throw LoadError(fileName, 0, "cannot open for writing");
        }
        m_stream = &m_file;
    }
}

void CDumpSink::Write(const CWorld& world, int64_t step) {
    if (m_stream == nullptr) {
        return;
    }
    m_line.clear();
    AppendDumpLine(m_line, world, step);
    m_stream->write(m_line.data(), static_cast<std::streamsize>(m_line.size()));
}

void CDumpSink::Close() {
    if (m_stream != nullptr && !m_stream->flush()) {
        throw LoadError(m_name, 0, "cannot write");
    }
}

} // namespace velmora::cli
