#pragma once

#include <ostream>
#include <string>

#include "output_target.hpp"
#include "sim/traffic_monitor.hpp"

namespace velmora::cli {

// Where the rows of --series go: its header row at once, then a row per step.
class CSeriesSink {
  public:
    CSeriesSink(const std::string& fileName, std::ostream& out);

    bool IsOpen() const { return m_target.IsOpen(); }
    void Write(const TrafficSample& sample);
    void Close() { m_target.Close(); }

  private:
    COutputTarget m_target;
    std::string m_row; // reused, so a long run does not allocate per row
};

} // namespace velmora::cli
