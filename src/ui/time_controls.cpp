#include "ui/time_controls.hpp"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QToolBar>
#include <limits>

#include "app_base/modal_runner.hpp"
#include "ui/city_monitor.hpp"
#include "ui/city_panels.hpp"
#include "ui/pause_watch.hpp"
#include "ui/sim_speed.hpp"
#include "ui/sim_status_panes.hpp"
#include "ui/velmora_view.hpp"
#include "ui/video_recorder.hpp"

namespace velmora {

namespace {

struct CommandText {
    const char* text;
    const char* prompt;
    QKeySequence key;
};

// By CTimeControls::Command.
const CommandText kCommands[] = {
    {"&Step", "Run one simulation step while stopped", QKeySequence(Qt::Key_Period)},
    {"&Run to Step...", "Run as fast as it goes until a step you choose",
     QKeySequence(Qt::CTRL | Qt::Key_J)},
    {"R&estart", "Go back to the world as it was loaded, with the same cars and seed",
     QKeySequence(Qt::CTRL | Qt::Key_Home)},
    {"S&lower", "Run the simulation more slowly", QKeySequence(Qt::Key_BracketLeft)},
    {"&Faster", "Run the simulation faster", QKeySequence(Qt::Key_BracketRight)},
    {"Record &Video...", "Record what the map shows into a video file; again to stop",
     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)},
    {"Zoom &In", "Show the map larger", QKeySequence(Qt::CTRL | Qt::Key_Plus)},
    {"Zoom &Out", "Show more of the map", QKeySequence(Qt::CTRL | Qt::Key_Minus)},
    {"&Actual Size", "Show the map at 100%, one map pixel per screen pixel",
     QKeySequence(Qt::CTRL | Qt::Key_0)},
    {"&Fit City", "Show the whole city", QKeySequence(Qt::CTRL | Qt::Key_9)},
};

QIcon RecordIcon() {
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x80, 0x10, 0x10));
    painter.setBrush(QColor(0xd0, 0x1c, 0x1c));
    painter.drawEllipse(QRectF(5, 5, 14, 14));
    return QIcon(picture);
}

} // namespace

CTimeControls::CTimeControls(QMainWindow& frame, CVelmoraView& view, QStatusBar& bar)
    : QObject(&frame), m_frame(frame), m_view(view), m_panes(new CSimStatusPanes(bar)),
      m_recorder(new CVideoRecorder(this)), m_monitor(new CCityMonitor(view, this)),
      m_pauseWatch(new CPauseWatch(view, *m_monitor, bar, this)) {
    CreateActions();
    // The new menus follow the window's own, which stay as they are.
    m_frame.menuBar()->addMenu(CreateSimulationMenu());
    m_frame.menuBar()->addMenu(CreateZoomMenu());
    CreateToolBar();
    Connect();
    Refresh();
}

void CTimeControls::CreateActions() {
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        auto* action = new QAction(tr(kCommands[i].text), &m_frame);
        action->setStatusTip(tr(kCommands[i].prompt));
        action->setShortcut(kCommands[i].key);
        m_frame.addAction(action);
        m_actions[i] = action;
    }
    Action(ZoomIn)->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    Action(Step)->setIcon(m_frame.style()->standardIcon(QStyle::SP_MediaSkipForward));
    Action(Restart)->setIcon(m_frame.style()->standardIcon(QStyle::SP_MediaSkipBackward));
    Action(Record)->setIcon(RecordIcon());
    Action(Record)->setCheckable(true);
    m_speeds = new QActionGroup(this);
    for (int speed = 0; speed < kSpeedCount; ++speed) {
        const QString label = QString::fromUtf8(kSimSpeeds[speed].label);
        auto* action =
            new QAction(speed == kFastestSpeed ? tr("As Fast as It Goes") : label, m_speeds);
        action->setCheckable(true);
        action->setData(speed);
        action->setStatusTip(speed == kFastestSpeed
                                 ? tr("Run as many steps as the computer manages")
                                 : tr("Run at %1 real time").arg(label));
    }
    SpeedAction(m_view.Speed())->setChecked(true);
}

QAction* CTimeControls::SpeedAction(int speed) const {
    return m_speeds->actions().value(speed);
}

QMenu* CTimeControls::CreateSimulationMenu() {
    auto* menu = new QMenu(tr("S&imulation"), &m_frame);
    menu->addAction(Action(Step));
    menu->addAction(Action(RunToStep));
    menu->addAction(Action(Restart));
    QMenu* pause = menu->addMenu(tr("Pause &When"));
    pause->addAction(m_pauseWatch->WaitAction());
    pause->addAction(m_pauseWatch->StateAction());
    menu->addSeparator();
    QMenu* speed = menu->addMenu(tr("S&peed"));
    speed->addActions(m_speeds->actions());
    speed->addSeparator();
    speed->addAction(Action(Slower));
    speed->addAction(Action(Faster));
    menu->addSeparator();
    menu->addAction(Action(Record));
    menu->addSeparator();
    m_panels = new CCityPanels(m_frame, m_view, *m_monitor, *menu);
    return menu;
}

QMenu* CTimeControls::CreateZoomMenu() {
    auto* menu = new QMenu(tr("&Zoom"), &m_frame);
    for (Command command : {ZoomIn, ZoomOut, ZoomActual, ZoomFit}) {
        menu->addAction(Action(command));
    }
    return menu;
}

void CTimeControls::CreateToolBar() {
    m_toolBar = new QToolBar(tr("Time and Zoom"), &m_frame);
    m_toolBar->setObjectName(QStringLiteral("timeToolBar"));
    m_toolBar->addAction(Action(Restart));
    m_toolBar->addAction(Action(Step));
    m_speedBox = new QComboBox(m_toolBar);
    for (QAction* action : m_speeds->actions()) {
        m_speedBox->addItem(action->text());
    }
    m_speedBox->setToolTip(tr("Speed of the simulation"));
    m_speedBox->setCurrentIndex(m_view.Speed());
    m_toolBar->addWidget(m_speedBox);
    m_toolBar->addSeparator();
    for (Command command : {ZoomOut, ZoomIn, ZoomActual, ZoomFit}) {
        m_toolBar->addAction(Action(command));
    }
    m_toolBar->addSeparator();
    m_toolBar->addAction(Action(Record));
    m_frame.addToolBar(Qt::TopToolBarArea, m_toolBar);
}

void CTimeControls::Connect() {
    connect(Action(Step), &QAction::triggered, &m_view, &CVelmoraView::OnStep);
    connect(Action(RunToStep), &QAction::triggered, this, &CTimeControls::OnRunToStep);
    connect(Action(Slower), &QAction::triggered, this, [this] { SelectSpeed(m_view.Speed() - 1); });
    connect(Action(Faster), &QAction::triggered, this, [this] { SelectSpeed(m_view.Speed() + 1); });
    connect(m_speeds, &QActionGroup::triggered, this,
            [this](QAction* action) { SelectSpeed(action->data().toInt()); });
    connect(m_speedBox, &QComboBox::activated, this, &CTimeControls::SelectSpeed);
    connect(Action(Record), &QAction::toggled, this, &CTimeControls::OnRecord);
    connect(m_recorder, &CVideoRecorder::Failed, this, &CTimeControls::RecordingEnded);
    connect(Action(ZoomIn), &QAction::triggered, &m_view, &CVelmoraView::OnZoomIn);
    connect(Action(ZoomOut), &QAction::triggered, &m_view, &CVelmoraView::OnZoomOut);
    connect(Action(ZoomActual), &QAction::triggered, &m_view, &CVelmoraView::OnZoomActualSize);
    connect(Action(ZoomFit), &QAction::triggered, &m_view, &CVelmoraView::OnZoomToFit);
    connect(&m_view, &CVelmoraView::WorldChanged, this, &CTimeControls::Refresh);
    connect(&m_view, &CVelmoraView::RunningChanged, this, &CTimeControls::Refresh);
    connect(&m_view, &CVelmoraView::PointerOnMap, m_panes, &CSimStatusPanes::ShowMapPoint);
    connect(&m_view, &CVelmoraView::ZoomChanged, this, &CTimeControls::Refresh);
}

void CTimeControls::SelectSpeed(int speed) {
    m_view.SetSpeed(speed);
    SpeedAction(m_view.Speed())->setChecked(true);
    m_speedBox->setCurrentIndex(m_view.Speed());
    Refresh();
}

void CTimeControls::OnRunToStep() {
    const int64_t now = m_view.World().StepNumber();
    QInputDialog dialog(&m_frame);
    dialog.setWindowTitle(tr("Run to Step"));
    dialog.setLabelText(tr("Run until step (now at step %1):").arg(now));
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setIntRange(static_cast<int>(std::min<int64_t>(now + 1, INT_MAX)),
                       std::numeric_limits<int>::max());
    dialog.setIntValue(static_cast<int>(std::min<int64_t>(now + 1000, INT_MAX)));
    if (RunModal(dialog) == QDialog::Accepted) {
        m_view.RunToStep(dialog.intValue());
    }
}

void CTimeControls::OnRecord(bool on) {
    QString error;
    if (!on) {
        if (!m_recorder->Stop(error)) {
            ShowMessage(&m_frame, tr("The video could not be completed.\n%1").arg(error));
        }
        Refresh();
        return;
    }
    QFileDialog dialog(&m_frame, tr("Record Video"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(tr("Videos (*.mp4 *.mkv *.webm)"));
    dialog.setDefaultSuffix(QStringLiteral("mp4"));
    dialog.selectFile(QStringLiteral("velmora.mp4"));
    if (RunModal(dialog) != QDialog::Accepted ||
        !m_recorder->Start(*m_view.viewport(), dialog.selectedFiles().value(0), error)) {
        if (!error.isEmpty()) {
            ShowMessage(&m_frame, tr("Cannot record a video.\n%1").arg(error));
        }
        const QSignalBlocker quiet(Action(Record));
        Action(Record)->setChecked(false);
    }
    Refresh();
}

void CTimeControls::RecordingEnded(const QString& error) {
    {
        const QSignalBlocker quiet(Action(Record));
        Action(Record)->setChecked(false);
    }
    Refresh();
    ShowMessage(&m_frame, tr("Recording stopped.\n%1").arg(error));
}

void CTimeControls::StopRecording() {
    Action(Record)->setChecked(false);
}

void CTimeControls::Refresh() {
    m_panes->ShowSimulation(m_view.World(), m_view.IsRunning(), m_view.Speed(), m_view.Zoom());
    m_panes->ShowRecording(m_recorder->IsRecording());
    Action(Step)->setEnabled(!m_view.IsRunning());
}

} // namespace velmora
