#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>

#include "output_target.hpp"
#include "sim/traffic_monitor.hpp"

namespace velmora::cli {

// Where the rows of --series go: its header row at once, then a row per step.
class CSeriesSink {
  public:
    // With `measuredJunctions`, each row ends in the measures of the city
    // and of that many junctions.
    CSeriesSink(const std::string& fileName, std::ostream& out,
                std::optional<std::size_t> measuredJunctions);

    bool IsOpen() const { return m_target.IsOpen(); }
    void Write(const TrafficSample& sample, const JunctionCounts* measures);
    void Close() { m_target.Close(); }

  private:
    COutputTarget m_target;
    std::string m_row; // reused, so a long run does not allocate per row
};

} // namespace velmora::cli
