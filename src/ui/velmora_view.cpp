#include "ui/velmora_view.hpp"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTimerEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

#include "app_base/modal_runner.hpp"
#include "app_base/resource_ids.hpp"
#include "app_base/resources.hpp"
#include "render/offscreen_dc.hpp"
#include "render/page.hpp"
#include "sim/hit_test.hpp"
#include "ui/sim_speed.hpp"

using velmora::kFastTickBudgetMs;
using velmora::kSimSpeeds;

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

CVelmoraView::CVelmoraView(CSimulation& simulation, QWidget* parent)
    : QAbstractScrollArea(parent), m_simulation(simulation), m_world(simulation.World()),
      m_logDialog(m_world.m_cars, this),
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
    m_simulation.AddObserver(this);
}

CVelmoraView::~CVelmoraView() {
    m_simulation.RemoveObserver(this);
}

void CVelmoraView::OnStepped(const CSimulation& /*simulation*/) {
    emit Stepped();
}

void CVelmoraView::OnCarAdded(const CSimulation& /*simulation*/, int car) {
    emit CarAdded(car);
}

void CVelmoraView::OnCarRemoved(const CSimulation& /*simulation*/, int car) {
    emit CarRemoved(car);
}

void CVelmoraView::OnWorldReplaced(const CSimulation& /*simulation*/) {
    OnWorldReplaced();
}

void CVelmoraView::OnInitialUpdate() {
    m_totalSize = m_renderer.SceneSize();
    UpdateScrollBars();
    viewport()->update();
}

void CVelmoraView::OnWorldReplaced() {
    m_renderer.ReloadPictures();
    OnInitialUpdate();
    emit WorldReplaced();
    emit WorldChanged();
}

void CVelmoraView::OnPlay() {
    if (!m_running) {
        StartTimer();
    }
}

void CVelmoraView::OnStop() {
    StopTimer();
}

void CVelmoraView::StartTimer() {
    m_timer.start(kSimSpeeds[m_speed].periodMs, Qt::PreciseTimer, this);
    if (!m_running) {
        m_running = true;
        emit RunningChanged(true);
    }
}

void CVelmoraView::StopTimer() {
    m_runTarget = -1;
    if (m_running) {
        m_timer.stop();
        m_running = false;
        emit RunningChanged(false);
    }
}

void CVelmoraView::OnStep() {
    if (!m_running) {
        StepOnce();
        viewport()->update();
        emit WorldChanged();
    }
}

// Runs as fast as it goes, whatever the speed, and stops at `step`.
void CVelmoraView::RunToStep(int64_t step) {
    if (step <= m_world.StepNumber()) {
        return;
    }
    m_runTarget = step;
    m_timer.start(kSimSpeeds[velmora::kFastestSpeed].periodMs, Qt::PreciseTimer, this);
    if (!m_running) {
        m_running = true;
        emit RunningChanged(true);
    }
}

void CVelmoraView::SetSpeed(int speed) {
    m_speed = std::clamp(speed, 0, velmora::kSpeedCount - 1);
    if (m_running && m_runTarget < 0) {
        StartTimer();
    }
}

bool CVelmoraView::StepOnce() {
    m_simulation.Step(1);
    const bool paused = std::exchange(m_pauseRequested, false);
    return !paused && (m_runTarget < 0 || m_world.StepNumber() < m_runTarget);
}

void CVelmoraView::RunTick() {
    const int steps = m_runTarget >= 0 ? 0 : kSimSpeeds[m_speed].stepsPerTick;
    bool goOn = true;
    if (steps > 0) {
        for (int i = 0; i < steps && goOn; ++i) {
            goOn = StepOnce();
        }
    } else {
        QElapsedTimer clock;
        clock.start();
        do {
            goOn = StepOnce();
        } while (goOn && clock.elapsed() < kFastTickBudgetMs);
    }
    if (!goOn) {
        StopTimer();
    }
    viewport()->update();
    emit WorldChanged();
}

void CVelmoraView::OnShowLog() {
    ShowCarLog(0);
}

// The simulation stays stopped while the log is read, so the log does not
// change under the reader, and after the dialog closes.
void CVelmoraView::ShowCarLog(int car) {
    StopTimer();
    m_logDialog.m_carNumber = car;
    m_logDialog.m_language = m_logLanguage;
    m_logDialog.m_logText = car < m_world.m_cars.size()
                                ? QString::fromStdString(m_world.m_cars[car].LogText(m_logLanguage))
                                : QString();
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
    // A PDF goes through a file of our own, whose failed writes (a full disk)
    // are seen; the printer's own PDF output would drop them in silence.
    QFile file(printer.outputFileName());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = file.errorString();
        return false;
    }
    QPdfWriter pdf(&file);
    pdf.setPdfVersion(printer.pdfVersion());
    pdf.setResolution(printer.resolution());
    pdf.setPageLayout(printer.pageLayout());
    pdf.setTitle(printer.docName());
    pdf.setCreator(printer.creator());
    QPainter painter(&pdf);
    velmora::DrawSceneOnPage(m_renderer, painter, QSize(pdf.width(), pdf.height()));
    painter.end();
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        error = file.errorString();
        // What was written is no usable PDF; a device is left alone.
        if (QFileInfo(file).isFile()) {
            file.remove();
        }
        return false;
    }
    file.close();
    return true;
}

QPoint CVelmoraView::ToMap(const QPoint& client) const {
    const QPoint scrolled =
        client + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    return QPoint(static_cast<int>(std::floor(scrolled.x() / m_zoom)),
                  static_cast<int>(std::floor(scrolled.y() / m_zoom)));
}

QPoint CVelmoraView::FromMap(const QPoint& map) const {
    return QPoint(static_cast<int>(std::floor(map.x() * m_zoom)) - horizontalScrollBar()->value(),
                  static_cast<int>(std::floor(map.y() * m_zoom)) - verticalScrollBar()->value());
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
    const QPointF scrolled =
        QPointF(anchor) + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QPointF map = scrolled / m_zoom;
    m_zoom = zoom;
    UpdateScrollBars();
    const QPointF moved = map * m_zoom - QPointF(anchor);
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
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    painter.translate(-scroll);
    painter.scale(m_zoom, m_zoom);
    const QRectF device(event->rect().translated(scroll));
    const QRect area = QRectF(device.topLeft() / m_zoom, device.size() / m_zoom).toAlignedRect();
    COffscreenDC dc(painter, area);
    m_renderer.DrawScene(dc.Painter(), area);
    if (m_overlay) {
        m_overlay(dc.Painter(), area);
    }
}

void CVelmoraView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timer.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    RunTick();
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
            m_simulation.RemoveCar(car);
            viewport()->update();
            emit WorldChanged();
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
        if (const int junction = FindJunctionAt(m_world.m_junctions, map.x(), map.y());
            junction >= 0) {
            m_simulation.AddCar(junction);
            viewport()->update();
            emit WorldChanged();
            return true;
        }
        return false;
    case ToolSelectCar:
        emit CarClicked(FindCarAt(m_world.m_cars, map.x(), map.y()));
        return true;
    case ToolNone:
        break;
    }
    return false;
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
