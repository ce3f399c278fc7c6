#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QCursor>
#include <array>
#include <functional>

#include "render/scene_renderer.hpp"
#include "sim/simulation.hpp"
#include "ui/log_dialog.hpp"
#include "ui/sim_speed.hpp"

class QPrinter;

namespace velmora {

// The scrolling map through which the user runs the simulation: it steps the
// world on a 50 ms timer, paints it, and turns clicks into calls on the world
// by the selected mouse tool. It reports check marks and status text through
// signals and knows nothing of the frame around it.
class CVelmoraView : public QAbstractScrollArea, private CSimulationObserver {
    Q_OBJECT
  public:
    enum ToolMode { ToolNone, ToolAddCar, ToolRemoveCar, ToolCarInfo, ToolSelectCar };
    // Draws over the scene in map pixels, after it; `area` is being repainted.
    using Overlay = std::function<void(QPainter& painter, const QRect& area)>;
    static constexpr int kTimerPeriodMs = 50;

    // Shows `simulation`, whose world has been loaded, and runs it.
    explicit CVelmoraView(CSimulation& simulation, QWidget* parent = nullptr);
    ~CVelmoraView() override;

    // The scrollable area becomes the map picture's size, grown to every
    // junction of a city larger than its map.
    void OnInitialUpdate();
    // The world's content was replaced by another world's (an opened file):
    // its pictures are taken up and the scroll range is set anew. A running
    // simulation runs on in the new world.
    void OnWorldReplaced();

    void OnPlay();
    void OnStop();
    void OnShowLog();
    void OnAddCar() { ToggleTool(ToolAddCar); }
    void OnRemoveCar() { ToggleTool(ToolRemoveCar); }
    void OnCarInfo() { ToggleTool(ToolCarInfo); }
    // The fourth tool, beside the three: a click picks a car to inspect.
    void OnSelectCar() { ToggleTool(ToolSelectCar); }
    void SetOverlay(Overlay overlay) { m_overlay = std::move(overlay); }
    // The language of the log dialog's text.
    void SetLogLanguage(velmora::LogLanguage language) { m_logLanguage = language; }
    // Prints the whole scene on one page, scaled to fit it.
    void OnFilePrint();
    // Prints on `printer`, which the print dialog has set up. False, with the
    // reason in `error`, when the output could not be written.
    bool Print(QPrinter& printer, QString& error);

    const CWorld& World() const { return m_world; }
    CSimulation& Simulation() const { return m_simulation; }
    bool IsRunning() const { return m_running; }
    int TimerId() const { return m_timer.timerId(); }
    ToolMode Tool() const { return m_toolMode; }

    // Time: one step while stopped; running on until a step; the speed, an
    // index into kSimSpeeds.
    void OnStep();
    void RunToStep(int64_t step);
    // Stops the simulation after the step being taken, however many more the
    // tick would have run; for watches that act on the Stepped signal.
    void PauseAfterThisStep() { m_pauseRequested = true; }
    void SetSpeed(int speed);
    int Speed() const { return m_speed; }

    // Zoom: 1 shows one map pixel per screen pixel. The range runs from the
    // scale at which the whole city fits (or 1, if it fits already) to 4.
    static constexpr double kMaxZoom = 4.0;
    static constexpr double kZoomStep = 1.25;
    double Zoom() const { return m_zoom; }
    double MinZoom() const;
    // Zooms keeping the map point under `anchor` (viewport pixels) in place.
    void SetZoom(double zoom, const QPoint& anchor);
    void SetZoom(double zoom) { SetZoom(zoom, viewport()->rect().center()); }
    void OnZoomIn() { SetZoom(m_zoom * kZoomStep); }
    void OnZoomOut() { SetZoom(m_zoom / kZoomStep); }
    void OnZoomActualSize() { SetZoom(1.0); }
    void OnZoomToFit() { SetZoom(MinZoom()); }
    // Scrolls so that the map point lies at the middle of the viewport.
    void CentreOn(const QPoint& map);
    // Scrolls to the middle of the junctions, where the city is, whatever
    // empty ground a large map has around it.
    void CentreOnCity();

    // The map pixel under a point of the viewport, and back.
    QPoint ToMap(const QPoint& client) const;
    QPoint FromMap(const QPoint& map) const;

  signals:
    // The check mark of a tool changed; emitted in the order in which the
    // marks are to be updated.
    void ToolChecked(CVelmoraView::ToolMode tool, bool checked);
    // Text for the status bar's message pane.
    void StatusText(const QString& text);
    // The map pixel under the pointer.
    void PointerOnMap(const QPoint& map);
    // The simulation started or stopped; the world changed (a tick's steps,
    // a car added or removed), and a repaint is on its way; the zoom changed.
    void RunningChanged(bool running);
    void WorldChanged();
    // Another world took the place of the one shown (an opened file).
    void WorldReplaced();
    // One step was taken; emitted after every step, however many a tick runs.
    void Stepped();
    void ZoomChanged(double zoom);
    // The selected tool changed, to any of the four.
    void ToolChanged(ToolMode tool);
    // The select tool was clicked on car `car`, or on empty ground (-1).
    void CarClicked(int car);
    // Car `car` was removed; the cars behind it moved down one number.
    void CarRemoved(int car);
    // Car `car`, the last, joined the fleet (the Add car tool, a spawn round).
    void CarAdded(int car);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    void ToggleTool(ToolMode mode);
    void StartTimer();
    void ToggleSelectTool();
    void StopTimer();
    void RunTick();
    // Steps the world once; false when a step target has been reached.
    bool StepOnce();
    void ShowCarLog(int car);
    bool Click(const QPoint& map);
    void UpdateScrollBars();

    void OnStepped(const CSimulation& simulation) override;
    void OnCarAdded(const CSimulation& simulation, int car) override;
    void OnCarRemoved(const CSimulation& simulation, int car) override;
    void OnWorldReplaced(const CSimulation& simulation) override;

    CSimulation& m_simulation;
    const CWorld& m_world;
    bool m_running = false;
    ToolMode m_toolMode = ToolNone;
    int m_speed = velmora::kRealTimeSpeed;
    int64_t m_runTarget = -1; // the step that RunToStep stops at, or -1
    bool m_pauseRequested = false;
    double m_zoom = 1.0;
    // A window of its own, kept over the frame and centred on it.
    CLogDialog m_logDialog;
    // Stops itself when the view is destroyed.
    QBasicTimer m_timer;
    CSceneRenderer m_renderer;
    std::array<QCursor, 5> m_cursors;
    QSize m_totalSize;
    Overlay m_overlay;
    velmora::LogLanguage m_logLanguage = velmora::LogLanguage::kRussian;
};

} // namespace velmora
