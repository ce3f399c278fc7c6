/*
 * Builds the header and then each sample's row as text in one shared buffer, and passes it to the
 * output target.
 */
#include "series_sink.hpp"

#include "results/series.hpp"

namespace velmora::cli {

CSeriesSink::CSeriesSink(const std::string& fileName, std::ostream& out,
                         std::optional<std::size_t> measuredJunctions)
    : m_target(fileName, out) {
    AppendSeriesHeader(m_row, measuredJunctions);
    m_target.Write(m_row);
}

void CSeriesSink::Write(const TrafficSample& sample, const JunctionCounts* measures) {
    // Still holds the header or the previous row, which would go out again.
    m_row.clear();
    AppendSeriesRow(m_row, sample, measures);
    m_target.Write(m_row);
}

} // namespace velmora::cli
