#include "ui/velmora_view.hpp"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTimerEvent>

#include "app/modal_runner.hpp"
#include "app/resource_ids.hpp"
#include "app/resources.hpp"
#include "render/offscreen_dc.hpp"
#include "sim/hit_test.hpp"

namespace {

CWorld& Loaded(CWorld& world, const WorldLoader& loadWorld) {
    loadWorld(world);
    return world;
}

// Per tool: its command, and the other two tool commands in the order in
// which their marks are cleared when it is selected.
struct ToolCommands {
    int own;
    int others[2];
};
constexpr ToolCommands kToolCommands[] = {
    {0, {0, 0}},
    {ID_ADD_CAR, {ID_REMOVE_CAR, ID_CAR_INFO}},
    {ID_REMOVE_CAR, {ID_ADD_CAR, ID_CAR_INFO}},
    {ID_CAR_INFO, {ID_REMOVE_CAR, ID_ADD_CAR}},
};

} // namespace

CVelmoraView::CVelmoraView(CWorld& world, const WorldLoader& loadWorld, QWidget* parent)
    : QAbstractScrollArea(parent), m_world(Loaded(world, loadWorld)),
      m_logDialog(m_world.m_cars, this),
      m_renderer(m_world), m_cursors{QCursor(Qt::ArrowCursor), LoadCursorResource(IDC_ADD_CAR),
                                     LoadCursorResource(IDC_REMOVE_CAR),
                                     LoadCursorResource(IDC_CAR_INFO)} {
    // Every pixel is painted from the off-screen buffer; erasing first would
    // only make the picture flicker.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    // Set on the scroll area itself, the cursor covers the scroll bars too.
    setCursor(m_cursors[ToolNone]);
}

void CVelmoraView::OnInitialUpdate() {
    m_totalSize = m_renderer.SceneSize();
    UpdateScrollBars();
    viewport()->update();
}

void CVelmoraView::OnWorldReplaced() {
    m_renderer.ReloadPictures();
    OnInitialUpdate();
}

void CVelmoraView::OnPlay() {
    if (!m_running) {
        m_timer.start(kTimerPeriodMs, Qt::PreciseTimer, this);
        m_running = true;
    }
}

void CVelmoraView::OnStop() {
    StopTimer();
}

void CVelmoraView::StopTimer() {
    if (m_running) {
        m_timer.stop();
        m_running = false;
    }
}

void CVelmoraView::OnShowLog() {
    ShowCarLog(0);
}

// The simulation stays stopped while the log is read, so the log does not
// change under the reader, and after the dialog closes.
void CVelmoraView::ShowCarLog(int car) {
    StopTimer();
    m_logDialog.m_carNumber = car;
    m_logDialog.m_logText = car < m_world.m_cars.size()
                                ? QString::fromStdString(m_world.m_cars[car].LogText())
                                : QString();
    RunModal(m_logDialog);
}

void CVelmoraView::ToggleTool(ToolMode mode) {
    const ToolCommands& commands = kToolCommands[mode];
    if (m_toolMode == mode) {
        emit CommandChecked(commands.own, false);
        m_toolMode = ToolNone;
    } else {
        m_toolMode = mode;
        emit CommandChecked(commands.own, true);
        for (int other : commands.others) {
            emit CommandChecked(other, false);
        }
    }
    setCursor(m_cursors[m_toolMode]);
}

void CVelmoraView::OnFilePrint() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (RunModal(dialog) != QDialog::Accepted) {
        return;
    }
    QPainter painter(&printer);
    const QRect page(QPoint(0, 0),
                     printer.pageLayout().paintRectPixels(printer.resolution()).size());
    COffscreenDC dc(painter, page, true);
    m_renderer.DrawScene(dc.Painter(), page);
}

QPoint CVelmoraView::ToMap(const QPoint& client) const {
    return client + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CVelmoraView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QPoint origin = ToMap(QPoint(0, 0));
    painter.translate(-origin);
    const QRect area = event->rect().translated(origin);
    COffscreenDC dc(painter, area);
    m_renderer.DrawScene(dc.Painter(), area);
}

void CVelmoraView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timer.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    m_world.Step();
    viewport()->update();
}

// Viewport coordinates, not map pixels: the scroll position is not added.
void CVelmoraView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    emit StatusText(QString::asprintf("X %d  Y %d", point.x(), point.y()));
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CVelmoraView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && Click(ToMap(event->position().toPoint()))) {
        return;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

// The selected tool's action on the first item hit; false when nothing was hit.
// The tool stays selected, so several cars can be handled one after another.
bool CVelmoraView::Click(const QPoint& map) {
    switch (m_toolMode) {
    case ToolRemoveCar:
        if (const int car = FindCarAt(m_world.m_cars, map.x(), map.y()); car >= 0) {
            m_world.RemoveCar(car);
            viewport()->update();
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
            m_world.AddCar(junction);
            viewport()->update();
            return true;
        }
        return false;
    case ToolNone:
        break;
    }
    return false;
}

void CVelmoraView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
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
    } axes[] = {{horizontalScrollBar(), m_totalSize.width(), page.width()},
                {verticalScrollBar(), m_totalSize.height(), page.height()}};
    for (const auto& axis : axes) {
        axis.bar->setRange(0, std::max(0, axis.total - axis.page));
        axis.bar->setPageStep(axis.page);
        axis.bar->setSingleStep(std::max(1, axis.total / 100));
    }
}
