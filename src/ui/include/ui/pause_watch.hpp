#pragma once

#include <QObject>

class QAction;
class QMenu;
class QStatusBar;

namespace velmora {

class CCarInspector;
class CCityMonitor;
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

    CPauseWatch(CVelmoraView& view, CCityMonitor& monitor, QStatusBar& bar, QObject* parent);

    // The "Pause When" submenu's actions, checkable.
    QAction* WaitAction() const { return m_waitAction; }
    QAction* StateAction() const { return m_stateAction; }
    // Watches the car selected in `inspector`; shows the car it stops for.
    void SetInspector(CCarInspector* inspector) { m_inspector = inspector; }
    // Turns the wait watch on for waits longer than `steps`, or off (0).
    void WatchWaits(int steps);
    int WaitLimit() const { return m_waitLimit; }

  private:
    void OnWaitToggled(bool on);
    void OnSampled(const TrafficSample& sample);
    void OnStepped();
    void Pause(const QString& why, int car);

    CVelmoraView& m_view;
    CCityMonitor& m_monitor;
    QStatusBar& m_bar;
    CCarInspector* m_inspector = nullptr;
    QAction* m_waitAction = nullptr;
    QAction* m_stateAction = nullptr;
    int m_waitLimit = 0;
    int m_lastWaitLimit = kDefaultWait; // offered when the watch is turned on again
    // The wait watch fires once as the longest wait passes the limit, and
    // again only after it has come back under it.
    bool m_waitArmed = true;
    int m_watchedCar = -1;
    int m_watchedState = -1;
};

} // namespace velmora
