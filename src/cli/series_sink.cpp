/*
 * Formats the header and each sample in one buffer and passes the text on to the output target.
 */
#include "series_sink.hpp"

#include "results/series.hpp"

namespace velmora::cli {

CSeriesSink::CSeriesSink(const std::string& fileName, std::ostream& out) : m_target(fileName, out) {
    AppendSeriesHeader(m_row);
    m_target.Write(m_row);
}

void CSeriesSink::Write(const TrafficSample& sample) {
    // Rows are appended, so the previous text must go first.
    m_row.clear();
    AppendSeriesRow(m_row, sample);
    m_target.Write(m_row);
}

} // namespace velmora::cli
