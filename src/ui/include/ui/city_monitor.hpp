#pragma once

#include <QObject>
#include <cstddef>
#include <vector>

#include "sim/simulation.hpp"

namespace velmora {

class CSimulationController;

// The window's view of the simulation's traffic monitor: turns it on while
// something needs the numbers (a chart on screen, a watch that is on), and
// keeps the last kHistory samples. Idle, it costs the step nothing; it counts
// waits from the step it starts at, and starts afresh with a new world.
class CCityMonitor : public QObject {
    Q_OBJECT

  public:
    static constexpr std::size_t kHistory = 3000;

    CCityMonitor(CSimulationController& controller, QObject* parent);

    // Whether `user` needs the numbers; the monitor runs while anyone does.
    void SetNeeded(const QObject* user, bool needed);
    bool IsRunning() const { return !m_users.isEmpty(); }

    // The samples kept, oldest first: `age` 0 is the oldest.
    std::size_t Samples() const { return m_history.size(); }
    const TrafficSample& Sample(std::size_t age) const {
        return m_history[(m_oldest + age) % m_history.size()];
    }
    // The car that has stood still longest, or -1.
    int LongestWaiting() const;

  signals:
    // A step was counted; the sample is the newest of the history.
    void Sampled(const velmora::TrafficSample& sample);
    // The history was cleared: a new world, or the monitor started anew.
    void Cleared();
    // New samples are worth showing: the window refreshes at screen rate,
    // or the run stopped (`running` false).
    void Refreshed(bool running);

  private:
    void Start();
    void OnStepped();
    void Clear();

    CSimulationController& m_controller;
    // A ring of kHistory samples once full, so that a step costs no memory
    // taken or given back; m_oldest is where the oldest sample is.
    std::vector<TrafficSample> m_history;
    std::size_t m_oldest = 0;
    bool m_fresh = false; // samples came since the last Refreshed
    QList<const QObject*> m_users;
};

} // namespace velmora
