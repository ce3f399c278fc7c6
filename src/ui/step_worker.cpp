/*
 * Runs jobs one at a time on a thread of its own: Start hands a job over under the mutex, Serve
 * runs it with the mutex released, and Wait blocks until m_busy is false again.
 */
#include "ui/step_worker.hpp"

#include <utility>

namespace velmora {

CStepWorker::CStepWorker() : m_thread([this] { Serve(); }) {}

CStepWorker::~CStepWorker() {
    {
        std::unique_lock lock(m_mutex);
        // Serve looks at m_quit before it takes a job, so quitting while busy could drop one not
        // yet begun.
        m_changed.wait(lock, [this] { return !m_busy; });
        m_quit = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void CStepWorker::Start(std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        m_job = std::move(job);
        m_busy = true;
    }
    m_changed.notify_all();
}

void CStepWorker::Wait() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_busy; });
}

void CStepWorker::Serve() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_busy || m_quit; });
        if (m_quit) {
            return;
        }
        std::function<void()> job = std::move(m_job);
        lock.unlock();
        job();
        lock.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}

} // namespace velmora
