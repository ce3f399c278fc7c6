#pragma once

#include <QObject>

class QAction;
class QStatusBar;
class QWidget;

namespace velmora {

class CActionRegistry;
class CCityMonitor;
class CSelection;
class CSimulationController;
class CVelmoraView;
struct TrafficSample;

// Stops the simulation when something worth a look happens: a car has stood
// still for more than a chosen number of steps (a gridlock watch), or the
// selected car changes state. It stops after the step in question, says why
// in the status bar and selects the car, so the inspector shows it.
class CPauseWatch : public QObject {
    Q_OBJECT

  public:
    static constexpr int kDefaultWait = 200;

    CPauseWatch(CSimulationController& controller, CCityMonitor& monitor, CSelection& selection,
                CVelmoraView& view, QStatusBar& bar, CActionRegistry& actions);

    // The "Pause When" submenu's actions, checkable.
    QAction* WaitAction() const { return m_waitAction; }
    QAction* StateAction() const { return m_stateAction; }
    // Turns the wait watch on for waits longer than `steps`, or off (0).
    void WatchWaits(int steps);
    int WaitLimit() const { return m_waitLimit; }

  private:
    void OnWaitToggled(bool on);
    void OnSampled(const TrafficSample& sample);
    void OnStepped();
    // The state the selected car is in now, or -1.
    int SelectedState() const;
    void Pause(const QString& why, int car);

    CSimulationController& m_controller;
    CCityMonitor& m_monitor;
    CSelection& m_selection;
    CVelmoraView& m_view;
    QStatusBar& m_bar;
    QAction* m_waitAction = nullptr;
    QAction* m_stateAction = nullptr;
    int m_waitLimit = 0;
    QMetaObject::Connection m_sampled;
    int m_lastWaitLimit = kDefaultWait; // offered when the watch is turned on again
    // The wait watch fires once as the longest wait passes the limit, and
    // again only after it has come back under it.
    bool m_waitArmed = true;
    // The selected car's state after the last step, or when it was selected.
    int m_watchedState = -1;
};

} // namespace velmora
