/*
 * Pauses the simulation when one of two watched things happens: a car has stood still for longer
 * than a chosen number of steps, or the selected car has changed state. The first is judged on the
 * city monitor's samples, which are asked for only while that watch is on; the second on a state
 * remembered from step to step. Both end in Pause, which stops the run, says why, and selects and
 * shows the car. That selection also becomes the car the state watch follows.
 */
#include "ui/pause_watch.hpp"

#include <QAction>
#include <QInputDialog>
#include <QStatusBar>
#include <utility>

#include "app_base/modal_runner.hpp"
#include "ui/action_registry.hpp"
#include "ui/city_monitor.hpp"
#include "ui/inspector_dock.hpp"
#include "ui/selection.hpp"
#include "ui/sim_controller.hpp"
#include "ui/velmora_view.hpp"

namespace velmora {

CPauseWatch::CPauseWatch(CSimulationController& controller, CCityMonitor& monitor,
                         CSelection& selection, CVelmoraView& view, QStatusBar& bar,
                         CActionRegistry& actions)
    : QObject(&controller), m_controller(controller), m_monitor(monitor), m_selection(selection),
      m_view(view), m_bar(bar) {
    m_waitAction = actions.Add({.name = "watch.longWait",
                                .text = "A Car &Waits Longer Than...",
                                .prompt = "Stop when any car has stood still for more than a "
                                          "number of steps you choose",
                                .checkable = true});
    m_stateAction = actions.Add(
        {.name = "watch.selectedState",
         .text = "The &Selected Car Changes State",
         .prompt = "Stop when the car chosen with the Select car tool goes into another state",
         .checkable = true});
    connect(m_waitAction, &QAction::triggered, this, &CPauseWatch::OnWaitToggled);
    connect(&controller, &CSimulationController::Stepped, this, &CPauseWatch::OnStepped);
    // A car of its own, watched from the state it is in now.
    connect(&selection, &CSelection::Changed, this, [this] { m_watchedState = SelectedState(); });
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
    // The click has already checked the action; a cancelled dialog gives 0, which unchecks it
    // again. setChecked does not emit triggered, so this does not come back here.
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
    // Each step's sample is heard only while the watch is on.
    disconnect(m_sampled);
    if (steps > 0) {
        m_sampled = connect(&m_monitor, &CCityMonitor::Sampled, this, &CPauseWatch::OnSampled);
    }
}

void CPauseWatch::OnSampled(const TrafficSample& sample) {
    if (m_waitLimit <= 0) {
        return;
    }
    // With a limit of 50, a longest wait of 51 pauses once and 52 then stays silent, so the user
    // can run on through a jam. A sample of 50 or less arms the watch again.
    if (sample.longestWait <= m_waitLimit) {
        m_waitArmed = true;
    } else if (m_waitArmed) {
        m_waitArmed = false;
        const int car = m_monitor.LongestWaiting();
        Pause(tr("car %1 has stood still for %2 steps").arg(car).arg(sample.longestWait), car);
    }
}

int CPauseWatch::SelectedState() const {
    const int car = m_selection.Car();
    return car >= 0 ? m_controller.World().m_cars[car].m_state : -1;
}

void CPauseWatch::OnStepped() {
    const int state = SelectedState();
    // Taken over at each step, even with the watch off, so that switching it on compares with the
    // last step and not with an old state.
    const int before = std::exchange(m_watchedState, state);
    if (m_stateAction->isChecked() && before >= 0 && state != before) {
        Pause(tr("car %1 went from state %2 to state %3: %4")
                  .arg(m_selection.Car())
                  .arg(before)
                  .arg(state)
                  .arg(StateDescription(state).toLower()),
              m_selection.Car());
    }
}

void CPauseWatch::Pause(const QString& why, int car) {
    m_controller.PauseAfterThisStep();
    m_bar.showMessage(tr("Paused at step %1: %2").arg(m_controller.World().StepNumber()).arg(why));
    if (car < 0) {
        return;
    }
    m_selection.SelectCar(car);
    const CCar& shown = m_controller.World().m_cars[car];
    // A car with no drawn place is selected, but the map stays where it is.
    if (shown.m_drawX != CCar::kNotDrawn) {
        m_view.CentreOn(QPoint(shown.m_drawX, shown.m_drawY));
    }
}

} // namespace velmora
