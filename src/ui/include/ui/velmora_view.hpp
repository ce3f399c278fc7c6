#pragma once

#include <QAbstractScrollArea>
#include <QCursor>
#include <array>
#include <optional>
#include <vector>

#include "render/scene_renderer.hpp"
#include "ui/log_dialog.hpp"

class QPrinter;

namespace velmora {

class CMapOverlay;
class CSelection;
class CSimulationController;

// The scrolling map: it draws the newest step and the overlays it is given,
// and turns clicks into calls by the selected mouse tool: on the simulation
// controller (add or remove a car), on the selection, or the log dialog. It
// owns no clock and loads no world; it reports check marks and status text
// through signals and knows nothing of the frame around it.
class CVelmoraView : public QAbstractScrollArea {
    Q_OBJECT
  public:
    enum ToolMode { ToolNone, ToolAddCar, ToolRemoveCar, ToolCarInfo, ToolSelectCar };

    CVelmoraView(CSimulationController& controller, CSelection& selection,
                 QWidget* parent = nullptr);

    // The scrollable area becomes the map picture's size, grown to every
    // junction of a city larger than its map.
    void OnInitialUpdate();
    void OnShowLog();
    void OnAddCar() { ToggleTool(ToolAddCar); }
    void OnRemoveCar() { ToggleTool(ToolRemoveCar); }
    void OnCarInfo() { ToggleTool(ToolCarInfo); }
    // The fourth tool, beside the three: a click picks a car to inspect.
    void OnSelectCar() { ToggleTool(ToolSelectCar); }
    // Puts the chosen tool down, so that another feature's tool takes the mouse.
    void PutDownTool() {
        if (m_toolMode != ToolNone) {
            ToggleTool(m_toolMode);
        }
    }
    // Draws `overlay` over the scene from now on, and repaints when it changes.
    void AddOverlay(CMapOverlay* overlay);
    // The language of the log dialog's text.
    void SetLogLanguage(velmora::LogLanguage language) { m_logLanguage = language; }
    // Prints the whole scene on one page, scaled to fit it.
    void OnFilePrint();
    // Prints on `printer`, which the print dialog has set up. False, with the
    // reason in `error`, when the output could not be written.
    bool Print(QPrinter& printer, QString& error);

    const CWorld& World() const { return m_world; }
    ToolMode Tool() const { return m_toolMode; }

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
    // Lets the map scroll at least over `size` map pixels, wherever the
    // junctions are, and shows ground over all of them: a new city's
    // lattice, before its roads are drawn. Until another world is shown.
    void SetMinimumScene(const QSize& size);

    // Scrolls so that the map point lies at the middle of the viewport.
    void CentreOn(const QPoint& map);
    // Scrolls to the middle of the junctions, where the city is, whatever
    // empty ground a large map has around it.
    void CentreOnCity();

    // The map pixel under a point of the viewport, and back.
    QPoint ToMap(const QPoint& client) const;
    QPoint FromMap(const QPoint& map) const;
    // Map pixels to the viewport's pixels, as the map is drawn now.
    QTransform MapToScreen() const;

  signals:
    // The check mark of a tool changed; emitted in the order in which the
    // marks are to be updated.
    void ToolChecked(CVelmoraView::ToolMode tool, bool checked);
    // Text for the status bar's message pane.
    void StatusText(const QString& text);
    // Why a click did nothing, for the status bar to hold a while.
    void Notice(const QString& text);
    // The map pixel under the pointer.
    void PointerOnMap(const QPoint& map);
    void ZoomChanged(double zoom);
    // The selected tool changed, to any of the four.
    void ToolChanged(ToolMode tool);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    void ToggleTool(ToolMode mode);
    void ToggleSelectTool();
    // Another world's pictures are taken up and the scroll range is set anew.
    void OnWorldReplaced();
    void RepaintChanged();
    // Keeps the selected car in the middle while the selection is followed.
    void FollowSelection();
    void ShowCarLog(int car);
    bool ClickToAddCar(const QPoint& map);
    QPoint Scroll() const;
    bool Click(const QPoint& map);
    void UpdateScrollBars();

    CSimulationController& m_controller;
    CSelection& m_selection;
    const CWorld& m_world;
    ToolMode m_toolMode = ToolNone;
    double m_zoom = 1.0;
    // A window of its own, kept over the frame and centred on it.
    CLogDialog m_logDialog;
    CSceneRenderer m_renderer;
    // The simulation's count of changes when the renderer last took its
    // frame: a repaint of an unchanged world draws the frame it has.
    std::optional<uint64_t> m_framedChanges;
    std::array<QCursor, 5> m_cursors;
    QSize SceneSize() const { return m_renderer.SceneSize(); }

    QSize m_totalSize;
    // What the edits since the last repaint changed, in map pixels.
    QRect m_editedArea;
    std::vector<CMapOverlay*> m_overlays;
    velmora::LogLanguage m_logLanguage = velmora::LogLanguage::kRussian;
};

} // namespace velmora
