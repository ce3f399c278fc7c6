/*
 * Draws a one-line progress bar over itself, limited by the clock so that frequent updates cost
 * little.
 */
#include "progress_bar.hpp"

#include <string>

#include "load/number_text.hpp"

namespace velmora::cli {

namespace {

constexpr int kBarWidth = 30;
// A run that ends within this time shows no bar.
constexpr std::chrono::milliseconds kQuietTime{1000};
constexpr std::chrono::milliseconds kRedrawTime{100};

} // namespace

// A total of 0 disables the bar, which also keeps Update from dividing by zero.
CProgressBar::CProgressBar(std::ostream& out, int64_t total, bool enabled)
    : m_out(out), m_total(total), m_enabled(enabled && total > 0), m_start(Clock::now()),
      m_nextDraw(m_start + kQuietTime) {}

void CProgressBar::Update(int64_t done, const std::string& note) {
    if (!m_enabled) {
        return;
    }
    const Clock::time_point now = Clock::now();
    if (now < m_nextDraw) {
        return;
    }
    m_nextDraw = now + kRedrawTime;
    const double fraction = static_cast<double>(done) / static_cast<double>(m_total);
    // Rounds down: 50 of 200 steps gives 7 marks, 23 spaces and 25%. `done` must stay within 0 and
    // the total, or a repeat count would turn negative.
    const int filled = static_cast<int>(fraction * kBarWidth);
    m_out << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
          << std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') << "] "
          << static_cast<int>(fraction * 100) << "% step "
          << GroupedNumber(static_cast<uint64_t>(done)) << " of "
          << GroupedNumber(static_cast<uint64_t>(m_total)) << (note.empty() ? "" : ", ") << note
          << "\033[K" << std::flush;
    m_drawn = true;
}

void CProgressBar::Finish() {
    // Erases the line only if a bar was drawn.
    if (m_drawn) {
        m_out << "\r\033[K" << std::flush;
        m_drawn = false;
    }
}

} // namespace velmora::cli
