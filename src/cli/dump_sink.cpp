/*
 * Builds a dump line in a reused buffer and writes it, skipping the formatting when the target is
 * not open.
 */
#include "dump_sink.hpp"

#include "results/dump.hpp"

namespace velmora::cli {

void CDumpSink::Write(const CWorld& world, int64_t step) {
    if (!m_target.IsOpen()) {
        return;
    }
    m_line.clear();
    AppendDumpLine(m_line, world, step);
    m_target.Write(m_line);
}

} // namespace velmora::cli
