#include "ui/velmora_view.hpp"

#include <QBuffer>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

#include "app_base/modal_runner.hpp"
#include "app_base/resource_ids.hpp"
#include "app_base/resources.hpp"
#include "app_base/save_file.hpp"
#include "render/car_placement.hpp"
#include "render/legend_box.hpp"
#include "render/offscreen_dc.hpp"
#include "render/overview_marks.hpp"
#include "render/page.hpp"
#include "sim/hit_test.hpp"
#include "ui/map_overlay.hpp"
#include "ui/selection.hpp"
#include "ui/sim_controller.hpp"

namespace velmora {

namespace {

// Per tool, the other two tools in the order in which their marks are
// cleared when it is selected.
using Tool = CVelmoraView::ToolMode;
constexpr Tool kOtherTools[][2] = {
    {Tool::ToolNone, Tool::ToolNone},
    {Tool::ToolRemoveCar, Tool::ToolCarInfo},
    {Tool::ToolAddCar, Tool::ToolCarInfo},
    {Tool::ToolRemoveCar, Tool::ToolAddCar},
};

} // namespace

CVelmoraView::CVelmoraView(CSimulationController& controller, CSelection& selection,
                           QWidget* parent)
    : QAbstractScrollArea(parent), m_controller(controller), m_selection(selection),
      m_world(controller.World()), m_logDialog(m_world, this),
      m_renderer(m_world), m_cursors{QCursor(Qt::ArrowCursor), LoadCursorResource(IDC_ADD_CAR),
                                     LoadCursorResource(IDC_REMOVE_CAR),
                                     LoadCursorResource(IDC_CAR_INFO),
                                     QCursor(Qt::PointingHandCursor)} {
    // Every pixel is painted from the off-screen buffer; erasing first would
    // only make the picture flicker.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    // Set on the scroll area itself, the cursor covers the scroll bars too.
    setCursor(m_cursors[ToolNone]);
    m_logDialog.SetSimulation(&controller.Simulation());
    connect(&controller, &CSimulationController::WorldReplaced, this,
            &CVelmoraView::OnWorldReplaced);
    connect(&controller, &CSimulationController::RoadsEdited, this,
            [this](const QRect& area) { m_editedArea |= area; });
    connect(&controller, &CSimulationController::WorldChanged, this, [this] {
        FollowSelection();
        RepaintChanged();
    });
    for (auto signal : {&CSelection::Changed, &CSelection::Renumbered}) {
        connect(&selection, signal, this, [this] {
            FollowSelection();
            viewport()->update();
        });
    }
    connect(&selection, &CSelection::FollowedChanged, this, &CVelmoraView::FollowSelection);
}

void CVelmoraView::OnInitialUpdate() {
    m_totalSize = SceneSize();
    UpdateScrollBars();
    viewport()->update();
}

void CVelmoraView::OnWorldReplaced() {
    m_renderer.ReloadPictures();
    m_framedChanges.reset();
    m_renderer.SetCanvas(QSize());
    OnInitialUpdate();
}

void CVelmoraView::SetMinimumScene(const QSize& size) {
    m_renderer.SetCanvas(size);
    OnInitialUpdate();
}

// Every change may have changed the road graph too (an edit, or a step of
// the timeline that replays one); only an edit alone, with the clock
// standing, repaints no more than what it touched.
void CVelmoraView::RepaintChanged() {
    const QRect edited = std::exchange(m_editedArea, QRect());
    const QRegion roads = m_renderer.RoadsChanged();
    const bool onlyRoads = !edited.isEmpty() && !m_controller.IsRunning();
    if (!roads.isEmpty() && SceneSize() != m_totalSize) {
        m_totalSize = SceneSize();
        UpdateScrollBars();
    } else if (onlyRoads && !roads.isEmpty()) {
        viewport()->update(MapToScreen().map(roads).boundingRect().adjusted(-1, -1, 2, 2));
        return;
    }
    viewport()->update();
}

void CVelmoraView::AddOverlay(CMapOverlay* overlay) {
    m_overlays.push_back(overlay);
    connect(overlay, &CMapOverlay::OverlayChanged, viewport(), qOverload<>(&QWidget::update));
    connect(overlay, &QObject::destroyed, this,
            [this, overlay] { std::erase(m_overlays, overlay); });
}

void CVelmoraView::FollowSelection() {
    if (const int car = m_selection.Car(); car >= 0 && m_selection.IsFollowed()) {
        const CarPlacement place = PlacementOf(m_world.m_cars[car], m_world.m_junctions);
        CentreOn(QPoint(place.cx, place.cy));
    }
}

// The selected car's log, or car 0's when none is selected.
void CVelmoraView::OnShowLog() {
    ShowCarLog(std::max(m_selection.Car(), 0));
}

// The simulation stays stopped while the log is read, so the log does not
// change under the reader, and after the dialog closes.
void CVelmoraView::ShowCarLog(int car) {
    m_controller.Stop();
    m_logDialog.m_carNumber = car;
    m_logDialog.SetWholeHistory(false);
    m_logDialog.SetLanguage(m_logLanguage);
    m_logDialog.m_logText = m_logDialog.LogTextOf(car);
    RunModal(m_logDialog);
}

void CVelmoraView::ToggleTool(ToolMode mode) {
    if (mode == ToolSelectCar) {
        ToggleSelectTool();
        return;
    }
    if (m_toolMode == mode) {
        emit ToolChecked(mode, false);
        m_toolMode = ToolNone;
    } else {
        m_toolMode = mode;
        emit ToolChecked(mode, true);
        for (ToolMode other : kOtherTools[mode]) {
            emit ToolChecked(other, false);
        }
    }
    setCursor(m_cursors[m_toolMode]);
    emit ToolChanged(m_toolMode);
}

// The select tool has no command of the three; choosing it clears the mark of
// whichever of them was selected.
void CVelmoraView::ToggleSelectTool() {
    const ToolMode previous = m_toolMode;
    m_toolMode = previous == ToolSelectCar ? ToolNone : ToolSelectCar;
    if (previous != ToolNone && previous != ToolSelectCar) {
        emit ToolChecked(previous, false);
    }
    setCursor(m_cursors[m_toolMode]);
    emit ToolChanged(m_toolMode);
}

void CVelmoraView::OnFilePrint() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (RunModal(dialog) != QDialog::Accepted) {
        return;
    }
    QString error;
    if (!Print(printer, error)) {
        const QString target =
            printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        ShowMessage(this, QStringLiteral("Cannot print to %1.\n%2").arg(target, error));
    }
}

bool CVelmoraView::Print(QPrinter& printer, QString& error) {
    if (printer.outputFormat() != QPrinter::PdfFormat) {
        QPainter painter;
        if (!painter.begin(&printer)) {
            error = QStringLiteral("The printer could not be started.");
            return false;
        }
        velmora::DrawSceneOnPage(m_renderer, painter, QSize(printer.width(), printer.height()));
        return painter.end();
    }
    // The PDF is made in memory and saved as every file is, so that a failed
    // write (a full disk) is seen and leaves the old file as it was; the
    // printer's own PDF output would drop the failure in silence.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setPdfVersion(printer.pdfVersion());
        pdf.setResolution(printer.resolution());
        pdf.setPageLayout(printer.pageLayout());
        pdf.setTitle(printer.docName());
        pdf.setCreator(printer.creator());
        QPainter painter(&pdf);
        velmora::DrawSceneOnPage(m_renderer, painter, QSize(pdf.width(), pdf.height()));
    }
    const QByteArray& bytes = buffer.data();
    return SaveFile(printer.outputFileName(),
                    std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                    error);
}

// The map's top-left corner in the viewport, scrolled: a map smaller than
// the viewport lies in its middle.
QPoint CVelmoraView::Scroll() const {
    const QSize page = viewport()->size();
    const auto margin = [this](int page, int total) {
        return std::max(0, (page - static_cast<int>(std::ceil(total * m_zoom))) / 2);
    };
    return QPoint(horizontalScrollBar()->value() - margin(page.width(), m_totalSize.width()),
                  verticalScrollBar()->value() - margin(page.height(), m_totalSize.height()));
}

QPoint CVelmoraView::ToMap(const QPoint& client) const {
    const QPoint scrolled = client + Scroll();
    return QPoint(static_cast<int>(std::floor(scrolled.x() / m_zoom)),
                  static_cast<int>(std::floor(scrolled.y() / m_zoom)));
}

QPoint CVelmoraView::FromMap(const QPoint& map) const {
    return QPoint(static_cast<int>(std::floor(map.x() * m_zoom)) - Scroll().x(),
                  static_cast<int>(std::floor(map.y() * m_zoom)) - Scroll().y());
}

double CVelmoraView::MinZoom() const {
    const QSize page = viewport()->size();
    if (m_totalSize.isEmpty() || page.isEmpty()) {
        return 1.0;
    }
    const double fit = std::min(double(page.width()) / m_totalSize.width(),
                                double(page.height()) / m_totalSize.height());
    return std::min(1.0, fit);
}

void CVelmoraView::SetZoom(double zoom, const QPoint& anchor) {
    zoom = std::clamp(zoom, MinZoom(), kMaxZoom);
    if (zoom == m_zoom) {
        return;
    }
    const QPointF map = QPointF(anchor + Scroll()) / m_zoom;
    m_zoom = zoom;
    UpdateScrollBars();
    // The bars' values less Scroll(): the margin of a map narrower than the view.
    const QPoint margin =
        QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()) - Scroll();
    const QPointF moved = map * m_zoom - QPointF(anchor) + QPointF(margin);
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(moved.x())));
    verticalScrollBar()->setValue(static_cast<int>(std::lround(moved.y())));
    viewport()->update();
    emit ZoomChanged(m_zoom);
}

void CVelmoraView::CentreOn(const QPoint& map) {
    const QSize page = viewport()->size();
    horizontalScrollBar()->setValue(static_cast<int>(map.x() * m_zoom) - page.width() / 2);
    verticalScrollBar()->setValue(static_cast<int>(map.y() * m_zoom) - page.height() / 2);
}

void CVelmoraView::CentreOnCity() {
    if (m_world.m_junctions.empty()) {
        return;
    }
    QRect city;
    for (const Junction& j : m_world.m_junctions) {
        city |= QRect(j.x, j.y, 1, 1);
    }
    CentreOn(city.center());
}

void CVelmoraView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QPoint scroll = Scroll();
    painter.translate(-scroll);
    painter.scale(m_zoom, m_zoom);
    const QRectF device(event->rect().translated(scroll));
    const QRect area = QRectF(device.topLeft() / m_zoom, device.size() / m_zoom).toAlignedRect();
    // While a step is being taken the world may not be read: the cars and
    // lights of the step shown last are drawn, and the overlays wait for the
    // step's end, which repaints.
    const bool settled = !m_controller.IsStepping();
    {
        COffscreenDC dc(painter, area);
        if (settled && m_framedChanges != m_controller.Simulation().Changes()) {
            m_renderer.TakeFrame();
            m_framedChanges = m_controller.Simulation().Changes();
        }
        m_renderer.DrawFrame(dc.Painter(), area);
        for (CMapOverlay* overlay : m_overlays) {
            if (settled) {
                overlay->DrawOverlay(dc.Painter(), area, *this);
            }
        }
    }
    painter.resetTransform();
    if (m_zoom < CSceneRenderer::kOverviewScale) {
        const Legend key = COverviewMarks::Key();
        const QSize size = LegendSize(painter, key);
        DrawLegend(painter, QPoint(10, viewport()->height() - size.height() - 10), key);
    }
    for (CMapOverlay* overlay : m_overlays) {
        if (settled) {
            overlay->DrawOnScreen(painter, *this);
        }
    }
}

QTransform CVelmoraView::MapToScreen() const {
    const QPoint scroll = Scroll();
    return QTransform::fromTranslate(-scroll.x(), -scroll.y()).scale(m_zoom, m_zoom);
}

// Viewport coordinates, not map pixels: the scroll position is not added.
void CVelmoraView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    emit StatusText(QString::asprintf("X %d  Y %d", point.x(), point.y()));
    emit PointerOnMap(ToMap(point));
    QAbstractScrollArea::mouseMoveEvent(event);
}

// Ctrl and the wheel zoom about the pointer; the wheel alone scrolls.
void CVelmoraView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    const double notches = event->angleDelta().y() / 120.0;
    SetZoom(m_zoom * std::pow(kZoomStep, notches), event->position().toPoint());
    event->accept();
}

void CVelmoraView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && Click(ToMap(event->position().toPoint()))) {
        return;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

// Qt turns a quick second press into a double-click; for the tools it is a
// click like the first, so two clicks act twice.
void CVelmoraView::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

// The selected tool's action on the first item hit; false when nothing was hit.
// The tool stays selected, so several cars can be handled one after another.
bool CVelmoraView::Click(const QPoint& map) {
    switch (m_toolMode) {
    case ToolRemoveCar:
        if (const int car = FindCarAt(m_world.m_cars, map.x(), map.y()); car >= 0) {
            m_controller.RemoveCar(car);
            return true;
        }
        return false;
    case ToolCarInfo:
        if (const int car = FindCarAt(m_world.m_cars, map.x(), map.y()); car >= 0) {
            ShowCarLog(car);
            return true;
        }
        return false;
    case ToolAddCar:
        return ClickToAddCar(map);
    case ToolSelectCar:
        // A car on a junction is picked before the junction under it.
        if (const int car = FindCarAt(m_world.m_cars, map.x(), map.y()); car >= 0) {
            m_selection.SelectCar(car);
        } else if (const int junction = FindJunctionAt(m_world.m_junctions, map.x(), map.y());
                   junction >= 0) {
            m_selection.SelectJunction(junction);
        } else {
            m_selection.Clear();
        }
        return true;
    case ToolNone:
        break;
    }
    return false;
}

bool CVelmoraView::ClickToAddCar(const QPoint& map) {
    const int junction = FindJunctionAt(m_world.m_junctions, map.x(), map.y());
    if (junction < 0) {
        emit Notice(tr("No junction here: click within %1 pixels of a junction's centre to add "
                       "a car there")
                        .arg(kHitRadius));
        return false;
    }
    if (!m_controller.AddCar(junction)) {
        emit Notice(tr("Junction %1 has no road for a car to start on").arg(junction));
    }
    return true;
}

void CVelmoraView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (m_zoom < MinZoom()) {
        SetZoom(MinZoom());
    }
    UpdateScrollBars();
}

void CVelmoraView::scrollContentsBy(int, int) {
    viewport()->update();
}

void CVelmoraView::UpdateScrollBars() {
    const QSize page = viewport()->size();
    const struct {
        QScrollBar* bar;
        int total;
        int page;
    } axes[] = {{horizontalScrollBar(), static_cast<int>(std::ceil(m_totalSize.width() * m_zoom)),
                 page.width()},
                {verticalScrollBar(), static_cast<int>(std::ceil(m_totalSize.height() * m_zoom)),
                 page.height()}};
    for (const auto& axis : axes) {
        axis.bar->setRange(0, std::max(0, axis.total - axis.page));
        axis.bar->setPageStep(axis.page);
        axis.bar->setSingleStep(std::max(1, axis.total / 100));
    }
}

} // namespace velmora
