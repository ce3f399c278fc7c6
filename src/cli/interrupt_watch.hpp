#pragma once

#include <stdexcept>

namespace velmora::cli {

// Raised when Ctrl+C (SIGINT) or SIGTERM asked the run to stop; the program
// ends as that signal would have ended it, once the stack has cleaned up.
class Interrupted : public std::runtime_error {
  public:
    explicit Interrupted(int signal) : std::runtime_error("interrupted"), m_signal(signal) {}
    int Signal() const { return m_signal; }

  private:
    int m_signal;
};

// While it lives, SIGINT and SIGTERM only mark the run as interrupted, and
// Check() raises Interrupted between steps: an unfinished video is then
// removed instead of being left behind when the signal ends the program.
class CInterruptWatch {
  public:
    CInterruptWatch();
    ~CInterruptWatch();
    CInterruptWatch(const CInterruptWatch&) = delete;
    CInterruptWatch& operator=(const CInterruptWatch&) = delete;

    static void Check();
};

} // namespace velmora::cli
