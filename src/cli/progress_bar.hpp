#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

namespace velmora::cli {

// A one-line progress bar for long runs. It stays silent for the first second,
// so short runs leave no trace, and redraws at most ten times a second.
class CProgressBar {
  public:
    CProgressBar(std::ostream& out, int64_t total, bool enabled);

    // `note`, if not empty, follows the step count.
    void Update(int64_t done, const std::string& note = {});
    // Clears the bar if it was ever drawn.
    void Finish();

  private:
    using Clock = std::chrono::steady_clock;

    std::ostream& m_out;
    int64_t m_total;
    bool m_enabled;
    bool m_drawn = false;
    Clock::time_point m_start;
    Clock::time_point m_nextDraw;
};

} // namespace velmora::cli
