#include "ui/pause_watch.hpp"

#include <QAction>
#include <QInputDialog>
#include <QStatusBar>

#include "app_base/modal_runner.hpp"
#include "ui/car_inspector.hpp"
#include "ui/city_monitor.hpp"
#include "ui/inspector_dock.hpp"
#include "ui/velmora_view.hpp"

namespace velmora {

CPauseWatch::CPauseWatch(CVelmoraView& view, CCityMonitor& monitor, QStatusBar& bar,
                         QObject* parent)
    : QObject(parent), m_view(view), m_monitor(monitor), m_bar(bar),
      m_waitAction(new QAction(tr("A Car &Waits Longer Than..."), this)),
      m_stateAction(new QAction(tr("The &Selected Car Changes State"), this)) {
    m_waitAction->setCheckable(true);
    m_waitAction->setStatusTip(
        tr("Stop when any car has stood still for more than a number of steps you choose"));
    m_stateAction->setCheckable(true);
    m_stateAction->setStatusTip(
        tr("Stop when the car chosen with the Select car tool goes into another state"));
    connect(m_waitAction, &QAction::triggered, this, &CPauseWatch::OnWaitToggled);
    connect(&m_monitor, &CCityMonitor::Sampled, this, &CPauseWatch::OnSampled);
    connect(&m_view, &CVelmoraView::Stepped, this, &CPauseWatch::OnStepped);
}

void CPauseWatch::OnWaitToggled(bool on) {
    if (!on) {
        WatchWaits(0);
        return;
    }
    QInputDialog dialog(m_view.window());
    dialog.setWindowTitle(tr("Pause When a Car Waits"));
    dialog.setLabelText(tr("Stop when a car has stood still for more than this many steps:"));
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setIntRange(1, 1'000'000);
    dialog.setIntValue(m_lastWaitLimit);
    WatchWaits(RunModal(dialog) == QDialog::Accepted ? dialog.intValue() : 0);
}

void CPauseWatch::WatchWaits(int steps) {
    m_waitLimit = steps;
    if (steps > 0) {
        m_lastWaitLimit = steps;
    }
    m_waitArmed = true;
    m_waitAction->setChecked(steps > 0);
    m_monitor.SetNeeded(this, steps > 0);
}

void CPauseWatch::OnSampled(const TrafficSample& sample) {
    if (m_waitLimit <= 0) {
        return;
    }
    if (sample.longestWait <= m_waitLimit) {
        m_waitArmed = true;
    } else if (m_waitArmed) {
        m_waitArmed = false;
        const int car = m_monitor.LongestWaiting();
        Pause(tr("car %1 has stood still for %2 steps").arg(car).arg(sample.longestWait), car);
    }
}

void CPauseWatch::OnStepped() {
    const int car = m_inspector != nullptr ? m_inspector->Selected() : -1;
    const CWorld& world = m_view.World();
    const int state = car >= 0 && car < world.m_cars.size() ? world.m_cars[car].m_state : -1;
    const bool changed = car == m_watchedCar && car >= 0 && state != m_watchedState;
    const int before = m_watchedState;
    m_watchedCar = car;
    m_watchedState = state;
    if (changed && m_stateAction->isChecked()) {
        Pause(tr("car %1 went from state %2 to state %3: %4")
                  .arg(car)
                  .arg(before)
                  .arg(state)
                  .arg(StateDescription(state).toLower()),
              car);
    }
}

void CPauseWatch::Pause(const QString& why, int car) {
    m_view.PauseAfterThisStep();
    m_bar.showMessage(tr("Paused at step %1: %2").arg(m_view.World().StepNumber()).arg(why));
    if (car < 0) {
        return;
    }
    if (m_inspector != nullptr && m_inspector->Selected() != car) {
        m_inspector->Select(car);
    }
    const CCar& shown = m_view.World().m_cars[car];
    if (shown.m_drawX != CCar::kNotDrawn) {
        m_view.CentreOn(QPoint(shown.m_drawX, shown.m_drawY));
    }
}

} // namespace velmora
