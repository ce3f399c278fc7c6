#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QCursor>
#include <array>
#include <functional>

#include "render/scene_renderer.hpp"
#include "sim/world.hpp"
#include "ui/log_dialog.hpp"

// Fills an empty world; throws when the world files cannot be used.
using WorldLoader = std::function<void(CWorld&)>;

// The scrolling map through which the user runs the simulation: it steps the
// world on a 50 ms timer, paints it, and turns clicks into calls on the world
// by the selected mouse tool. It reports check marks and status text through
// signals and knows nothing of the frame around it.
class CVelmoraView : public QAbstractScrollArea {
    Q_OBJECT
  public:
    enum ToolMode { ToolNone, ToolAddCar, ToolRemoveCar, ToolCarInfo };
    static constexpr int kTimerPeriodMs = 50;

    // Loads `world` with `loadWorld` first; a load error leaves the
    // constructor, and no view exists.
    CVelmoraView(CWorld& world, const WorldLoader& loadWorld, QWidget* parent = nullptr);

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
    // Prints the scene at one printer pixel per map pixel.
    void OnFilePrint();

    bool IsRunning() const { return m_running; }
    int TimerId() const { return m_timer.timerId(); }
    ToolMode Tool() const { return m_toolMode; }
    // The map pixel under a point of the viewport.
    QPoint ToMap(const QPoint& client) const;

  signals:
    // The check mark of a tool command changed; emitted in the order in which
    // the marks are to be updated.
    void CommandChecked(int command, bool checked);
    // Text for the status bar's message pane.
    void StatusText(const QString& text);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    void ToggleTool(ToolMode mode);
    void StopTimer();
    void ShowCarLog(int car);
    bool Click(const QPoint& map);
    void UpdateScrollBars();

    CWorld& m_world; // loaded before any other member is made
    bool m_running = false;
    ToolMode m_toolMode = ToolNone;
    // A window of its own, kept over the frame and centred on it.
    CLogDialog m_logDialog;
    // Stops itself when the view is destroyed.
    QBasicTimer m_timer;
    CSceneRenderer m_renderer;
    std::array<QCursor, 4> m_cursors;
    QSize m_totalSize;
};
