#pragma once

#include <QObject>
#include <array>

class QAction;
class QActionGroup;
class QComboBox;
class QMainWindow;
class QMenu;
class QStatusBar;
class QToolBar;

namespace velmora {

class CVelmoraView;

class CCityMonitor;
class CCityPanels;
class CPauseWatch;
class CSimStatusPanes;
class CVideoRecorder;

// Control over time and view beside the window's own commands: the Simulation
// and Zoom menus, a tool bar of their own, and the status panes that say where
// the simulation stands. Every command is one action shared by menu, tool bar
// and keys, with a prompt for the status bar.
class CTimeControls : public QObject {
    Q_OBJECT

  public:
    CTimeControls(QMainWindow& frame, CVelmoraView& view, QStatusBar& bar);

    enum Command {
        Step,
        RunToStep,
        Restart,
        Slower,
        Faster,
        Record,
        ZoomIn,
        ZoomOut,
        ZoomActual,
        ZoomFit
    };
    QAction* Action(Command command) const { return m_actions[command]; }
    QAction* SpeedAction(int speed) const;
    QComboBox* SpeedBox() const { return m_speedBox; }
    QToolBar* ToolBar() const { return m_toolBar; }
    CSimStatusPanes& Panes() const { return *m_panes; }
    CVideoRecorder& Recorder() const { return *m_recorder; }
    CCityPanels& Panels() const { return *m_panels; }
    CCityMonitor& Monitor() const { return *m_monitor; }
    CPauseWatch& PauseWatch() const { return *m_pauseWatch; }

    // Completes a recording in progress; the window calls it as it closes.
    void StopRecording();

  private:
    void CreateActions();
    QMenu* CreateSimulationMenu();
    QMenu* CreateZoomMenu();
    void CreateToolBar();
    void Connect();
    void SelectSpeed(int speed);
    void OnRunToStep();
    void OnRecord(bool on);
    void RecordingEnded(const QString& error);
    void Refresh();

    QMainWindow& m_frame;
    CVelmoraView& m_view;
    std::array<QAction*, 10> m_actions{};
    QActionGroup* m_speeds = nullptr;
    QComboBox* m_speedBox = nullptr;
    QToolBar* m_toolBar = nullptr;
    CSimStatusPanes* m_panes = nullptr;
    CVideoRecorder* m_recorder = nullptr;
    CCityMonitor* m_monitor = nullptr;
    CPauseWatch* m_pauseWatch = nullptr;
    CCityPanels* m_panels = nullptr;
};

} // namespace velmora
