/*
 * Builds the commands, the speed box and the timeline that drive the simulation controller. User
 * input goes one way, from an action or the box to the controller; the speed comes back through
 * SpeedChanged to ShowSpeed, which brings the menu marks and the box into line. A speed is an
 * index from 0 to kSpeedCount - 1, used alike for kSimSpeeds, the action names and the rows of the
 * box.
 */
#include "ui/time_controls.hpp"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QStyle>
#include <climits>
#include <limits>
#include <string>

#include "app_base/modal_runner.hpp"
#include "app_base/resource_ids.hpp"
#include "ui/action_registry.hpp"
#include "ui/sim_controller.hpp"
#include "ui/sim_speed.hpp"
#include "ui/timeline_slider.hpp"

namespace velmora {

namespace {

// The one place that forms these names, so that adding an action and looking it up agree: speed 3
// gives "time.speed.3".
std::string SpeedName(int speed) {
    return "time.speed." + std::to_string(speed);
}

} // namespace

CTimeControls::CTimeControls(CSimulationController& controller, CActionRegistry& actions,
                             QWidget& window)
    : QObject(&window), m_controller(controller), m_actions(actions), m_window(window) {
    // Must come first: the loop below takes the box's texts from the speed actions made here.
    CreateActions();
    m_speedBox = new QComboBox(&window);
    // Added in rising order, so that a row's number is the speed itself and can go straight to
    // SetSpeed.
    for (int speed = 0; speed < kSpeedCount; ++speed) {
        m_speedBox->addItem(actions.Action(SpeedName(speed))->text());
    }
    m_speedBox->setToolTip(tr("Speed of the simulation"));
    actions.AddWidget("time.speedBox", m_speedBox);
    actions.AddWidget("time.timeline", new CTimelineSlider(controller, &window));
    // The activated signal comes from the user's choice alone, so setCurrentIndex in ShowSpeed
    // does not call SetSpeed again.
    connect(m_speedBox, &QComboBox::activated, &controller, &CSimulationController::SetSpeed);
    connect(&controller, &CSimulationController::SpeedChanged, this, &CTimeControls::ShowSpeed);
    // The signal reports later changes; the speed already set has to be shown by hand, once the
    // box exists.
    ShowSpeed(controller.Speed());
}

void CTimeControls::CreateActions() {
    // The lambdas below outlive this method. They refer through c to the controller itself, which
    // must live as long as the actions can be used.
    CSimulationController& c = m_controller;
    const ActionSpec commands[] = {
        {.name = "command.play", .text = "&Play", .command = ID_PLAY},
        {.name = "command.stop", .text = "&Stop", .command = ID_STOP},
        {.name = "time.playPause",
         .text = "Play or &Pause",
         .keys = {QKeySequence(Qt::Key_Space)},
         .prompt = "Start the simulation, or stop it while it runs"},
        {.name = "time.step",
         .text = "&Step",
         .keys = {QKeySequence(Qt::Key_Period)},
         .prompt = "Run one simulation step while stopped",
         .icon = [] { return QApplication::style()->standardIcon(QStyle::SP_MediaSkipForward); },
         .enabledWhen = [&c] { return !c.IsRunning(); }},
        {.name = "time.stepBack",
         .text = "Step &Back",
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_Left), QKeySequence(Qt::Key_Comma)},
         .prompt = "Go back one simulation step while stopped",
         .icon = [] { return QApplication::style()->standardIcon(QStyle::SP_MediaSeekBackward); },
         .enabledWhen = [&c] { return c.CanStepBack(); }},
        {.name = "time.runToStep",
         .text = "&Run to Step...",
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_J)},
         .prompt = "Run as fast as it goes until a step you choose"},
        {.name = "time.slower",
         .text = "S&lower",
         .keys = {QKeySequence(Qt::Key_BracketLeft)},
         .prompt = "Run the simulation more slowly"},
        {.name = "time.faster",
         .text = "&Faster",
         .keys = {QKeySequence(Qt::Key_BracketRight)},
         .prompt = "Run the simulation faster"},
    };
    // All are added before the connections below look them up by name; a name changed in the table
    // must be changed there too.
    for (const ActionSpec& spec : commands) {
        m_actions.Add(spec);
    }
    connect(m_actions.Action("command.play"), &QAction::triggered, &c,
            &CSimulationController::Play);
    connect(m_actions.Action("command.stop"), &QAction::triggered, &c,
            &CSimulationController::Stop);
    connect(m_actions.Action("time.playPause"), &QAction::triggered, &c,
            &CSimulationController::TogglePlay);
    connect(m_actions.Action("time.step"), &QAction::triggered, &c,
            &CSimulationController::StepOnce);
    connect(m_actions.Action("time.stepBack"), &QAction::triggered, &c,
            &CSimulationController::StepBack);
    connect(m_actions.Action("time.runToStep"), &QAction::triggered, this,
            &CTimeControls::OnRunToStep);
    // Slower and Faster move one index from the current speed and leave the ends to SetSpeed: at
    // speed 0, Slower asks for -1.
    connect(m_actions.Action("time.slower"), &QAction::triggered, this,
            [&c] { c.SetSpeed(c.Speed() - 1); });
    connect(m_actions.Action("time.faster"), &QAction::triggered, this,
            [&c] { c.SetSpeed(c.Speed() + 1); });

    for (int speed = 0; speed < kSpeedCount; ++speed) {
        const std::string name = SpeedName(speed);
        const QByteArray label = kSimSpeeds[speed].label;
        const QByteArray prompt = "Run at " + label + " real time";
        // The c_str() and constData() pointers reach into strings that end with this pass of the
        // loop, so whatever is kept longer has to be a copy.
        QAction* action = m_actions.Add({
            .name = name.c_str(),
            .text = speed == kFastestSpeed ? "As Fast as It Goes" : label.constData(),
            .prompt = speed == kFastestSpeed ? "Run as many steps as the computer manages"
                                             : prompt.constData(),
            .checkable = true,
            .group = "time.speed",
        });
        // The speed is captured by value, giving each action its own number; the loop variable is
        // gone when the action is triggered.
        connect(action, &QAction::triggered, &c, [&c, speed] { c.SetSpeed(speed); });
    }
}

void CTimeControls::ShowSpeed(int speed) {
    // Checks the new speed's action and unchecks none itself; the speed actions share the group
    // "time.speed". setChecked does not emit triggered, so this does not set the speed again.
    m_actions.Action(SpeedName(speed))->setChecked(true);
    m_speedBox->setCurrentIndex(speed);
}

void CTimeControls::OnRunToStep() {
    const int64_t now = m_controller.World().StepNumber();
    QInputDialog dialog(&m_window);
    dialog.setWindowTitle(tr("Run to Step"));
    dialog.setLabelText(tr("Run until step (now at step %1):").arg(now));
    dialog.setInputMode(QInputDialog::IntInput);
    // Steps are 64-bit but the dialog holds an int, so both values are capped at INT_MAX before
    // the cast. At step 500 the range starts at 501, a step ahead, and the dialog proposes 1500.
    dialog.setIntRange(static_cast<int>(std::min<int64_t>(now + 1, INT_MAX)),
                       std::numeric_limits<int>::max());
    dialog.setIntValue(static_cast<int>(std::min<int64_t>(now + 1000, INT_MAX)));
    if (RunModal(dialog) == QDialog::Accepted) {
        m_controller.RunToStep(dialog.intValue());
    }
}

} // namespace velmora
