#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace velmora {

// One thread beside the window's that takes one job at a time: the
// simulation's step, while the window goes on drawing and scrolling.
class CStepWorker {
  public:
    CStepWorker();
    ~CStepWorker();
    CStepWorker(const CStepWorker&) = delete;
    CStepWorker& operator=(const CStepWorker&) = delete;

    // Runs `job` on the worker; only when no job is running.
    void Start(std::function<void()> job);
    // Returns once the job started last is done.
    void Wait();

  private:
    void Serve();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::function<void()> m_job;
    bool m_busy = false;
    bool m_quit = false;
    std::thread m_thread;
};

} // namespace velmora
