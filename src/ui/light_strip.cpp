/*
 * Draws a scrolling chart of the lights, with a row for each junction and a column for each step.
 * The colours sit in an image used as a ring: RecordStep() writes one column at m_next and moves
 * on, and painting unrolls the ring so that the newest step is at the right. Reset() empties it,
 * and it runs when the strip is shown or hidden and when the number of junctions changes, so the
 * chart begins when the strip comes on show. The scroll bar counts pixels rather than rows, and
 * the hit tests, labels and drawing all subtract its value in the same way.
 */
#include "ui/light_strip.hpp"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

#include "render/overview_marks.hpp"
#include "sim/world.hpp"
#include "ui/round_ticks.hpp"

namespace velmora {

namespace {

constexpr QRgb kEmpty = 0xFF2B2E31;
constexpr int kTickLength = 4;
constexpr int kGap = 6;

QString Swatch(const QColor& colour) {
    return QStringLiteral("<span style=\"color:%1\">&#9632;</span>").arg(colour.name());
}

// What each colour means, in the colours the map gives the lights.
QString KeyHtml() {
    QString html;
    for (const LegendRow& row : COverviewMarks::LightKey()) {
        html += QStringLiteral("<br>%1 %2").arg(Swatch(row.colour), row.label.toHtmlEscaped());
    }
    return html;
}

} // namespace

CLightStrip::CLightStrip(const CWorld& world, QWidget* parent)
    : QWidget(parent), m_world(world), m_bar(new QScrollBar(Qt::Vertical, this)) {
    connect(m_bar, &QScrollBar::valueChanged, this, [this] { update(); });
    Reset();
}

// The cells take a row of kSteps pixels a junction, a quarter of a
// gigabyte for a city of 100,000: only a strip on show holds them.
void CLightStrip::Reset() {
    m_junctions = static_cast<int>(m_world.m_junctions.size());
    // At least one row, because an image of height 0 would be null, and RecordStep() takes a null
    // image to mean a strip that is not on show.
    m_rows = std::max(1, m_junctions);
    // Qt has already changed the visible flag when the show and hide events arrive, so the calls
    // from there allocate the image on show and free it on hide. RGB32 stores each pixel as one
    // QRgb, which RecordStep() relies on.
    m_cells = isVisible() ? QImage(kSteps, m_rows, QImage::Format_RGB32) : QImage();
    m_cells.fill(kEmpty);
    m_next = 0;
    m_recorded = 0;
    m_newestStep = m_world.StepNumber();
    FitBar();
    updateGeometry();
    update();
}

// Call it after the world has stepped, since both the colours and the step number are read from
// the world as it stands.
void CLightStrip::RecordStep() {
    if (m_cells.isNull()) {
        return;
    }
    const auto& junctions = m_world.m_junctions;
    // With no junctions the image still has one row, so the sizes would differ at every step; the
    // second test prevents a reset each time.
    if (static_cast<int>(junctions.size()) != m_cells.height() && !junctions.empty()) {
        Reset();
    }
    // One detach for the whole column, not one per row as scanLine() does.
    uchar* const cells = m_cells.bits();
    const qsizetype row = m_cells.bytesPerLine();
    for (int j = 0; j < static_cast<int>(junctions.size()); ++j) {
        reinterpret_cast<QRgb*>(cells + j * row)[m_next] =
            COverviewMarks::LightColour(junctions[j]);
    }
    // m_next is the column to write next and so, once the ring is full, also the oldest.
    // m_recorded stops at kSteps and tells real cells from ones not yet written.
    m_next = (m_next + 1) % kSteps;
    m_recorded = std::min(m_recorded + 1, kSteps);
    m_newestStep = m_world.StepNumber();
}

// A window minimised and restored keeps its strip.
void CLightStrip::showEvent(QShowEvent* event) {
    // Spontaneous events come from the window system, as when a window is minimised; the others
    // come from the program showing or hiding the strip.
    if (!event->spontaneous()) {
        Reset();
    }
    QWidget::showEvent(event);
}

void CLightStrip::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) {
        Reset();
    }
    QWidget::hideEvent(event);
}

QRgb CLightStrip::CellColour(int junction, int age) const {
    // Age 0 is the newest column. Adding whole turns keeps the left side of % from going negative:
    // with m_next 0 and age 0 the sum is 2 * kSteps - 1, which gives the last column.
    return m_cells.pixel((m_next - 1 - age + 2 * kSteps) % kSteps, junction);
}

int CLightStrip::RowHeight() const {
    return fontMetrics().height() + 2;
}

// Wide enough for the largest junction number and the axis's "step".
int CLightStrip::LabelWidth() const {
    const QFontMetrics metrics = fontMetrics();
    return std::max(metrics.horizontalAdvance(QString::number(Rows() - 1)),
                    metrics.horizontalAdvance(tr("step"))) +
           2 * kGap;
}

int CLightStrip::AxisHeight() const {
    return fontMetrics().height() + kTickLength + 2;
}

QRect CLightStrip::CellArea() const {
    // isHidden() reports the bar's own state, so the answer is right even while the strip itself
    // is not yet on show. The least size of 1 below keeps later divisions by the width away from
    // zero.
    const int bar = m_bar->isHidden() ? 0 : m_bar->width();
    return {LabelWidth(), 0, std::max(1, width() - LabelWidth() - bar),
            std::max(1, height() - AxisHeight())};
}

// The bar shows while the rows do not all fit.
void CLightStrip::FitBar() {
    // The range is the part that does not fit: 20 rows of 18 pixels make 360, and with 200 shown
    // the bar runs from 0 to 160.
    const int rowsHeight = Rows() * RowHeight();
    const int shown = std::max(1, height() - AxisHeight());
    m_bar->setVisible(rowsHeight > shown);
    const int barWidth = m_bar->sizeHint().width();
    m_bar->setGeometry(width() - barWidth, 0, barWidth, shown);
    m_bar->setRange(0, std::max(0, rowsHeight - shown));
    m_bar->setPageStep(shown);
    m_bar->setSingleStep(RowHeight());
}

// Gives the junction at a height in the widget, or -1 over the axis and below the last row. With
// rows of 18 pixels and the bar at 40, y = 5 gives 45 / 18 = row 2.
int CLightStrip::RowAt(int y) const {
    const QRect area = CellArea();
    if (y < area.top() || y >= area.bottom()) {
        return -1;
    }
    const int row = (y - area.top() + m_bar->value()) / RowHeight();
    return row < m_junctions ? row : -1;
}

std::vector<CLightStrip::RowLabel> CLightStrip::VisibleRowLabels() const {
    const QRect area = CellArea();
    const int rowHeight = RowHeight();
    const int junctions = m_junctions;
    std::vector<RowLabel> labels;
    const int first = m_bar->value() / rowHeight;
    for (int row = first; row < junctions; ++row) {
        // The first row may begin above the widget: with the bar at 40 and rows of 18, row 2
        // starts at 36 - 40 = -4. Painting clips what sticks out.
        const int top = area.top() + row * rowHeight - m_bar->value();
        if (top >= area.bottom()) {
            break;
        }
        labels.push_back({row, QRect(0, top, LabelWidth() - kGap, rowHeight)});
    }
    return labels;
}

std::vector<CLightStrip::Tick> CLightStrip::StepTicks() const {
    const QRect area = CellArea();
    const double column = double(area.width()) / kSteps;
    // Measured on a number at least as large as any shown, with room around it, so neighbouring
    // labels do not touch.
    const int label = fontMetrics().horizontalAdvance(QString::number(m_newestStep + 1)) + 3 * kGap;
    // The number of labels that fit, at least one, divides the steps on show. An area of 600
    // pixels with labels of 100 has room for 6, so a tick is wanted about every kSteps / 6 steps
    // before rounding.
    const auto interval = static_cast<int64_t>(
        RoundTop(kSteps / std::max(1.0, std::floor(area.width() / double(label)))));
    const int64_t oldest = m_newestStep - kSteps + 1;
    std::vector<Tick> ticks;
    // Starts at the first multiple of the interval in sight, so ticks keep their step numbers
    // while the chart moves: with the oldest step 101 and an interval of 50 it is 150. Early in a
    // run the oldest is negative, and the ticks start at 0.
    for (int64_t step = std::max<int64_t>(0, (oldest + interval - 1) / interval * interval);
         step <= m_newestStep; step += interval) {
        // Half a column is added to put the tick at the middle of its step.
        const double x = area.left() + (double(step - oldest) + 0.5) * column;
        // Labels stay clear of the axis's name and of the right edge.
        if (x - label / 2.0 >= area.left() - 2 * kGap && x + label / 2.0 <= width()) {
            ticks.push_back({step, static_cast<int>(x)});
        }
    }
    return ticks;
}

QSize CLightStrip::sizeHint() const {
    return {LabelWidth() + kSteps, std::min(Rows(), 12) * RowHeight() + AxisHeight()};
}

QSize CLightStrip::minimumSizeHint() const {
    return {LabelWidth() + 160, 3 * RowHeight() + AxisHeight()};
}

void CLightStrip::resizeEvent(QResizeEvent* event) {
    FitBar();
    QWidget::resizeEvent(event);
}

void CLightStrip::wheelEvent(QWheelEvent* event) {
    // Qt reports 120 for one notch of a common wheel, which moves three rows. Multiplying before
    // dividing lets the small amounts from finer devices count.
    m_bar->setValue(m_bar->value() - event->angleDelta().y() * 3 * RowHeight() / 120);
    event->accept();
}

bool CLightStrip::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), CellToolTip(help->pos()), this);
        return true;
    }
    // Row height, label width and axis height all come from the font, so the bar's range and the
    // size hints must be worked out again.
    if (event->type() == QEvent::FontChange) {
        FitBar();
        updateGeometry();
    }
    return QWidget::event(event);
}

// The cell under the pointer, if any, then what every colour means.
QString CLightStrip::CellToolTip(const QPoint& at) const {
    const QRect area = CellArea();
    const int junction = RowAt(at.y());
    QString head = tr("One row per junction, one column per step, newest at the right.");
    if (junction >= 0 && at.x() >= area.left() && at.x() < area.right()) {
        // The reverse of the drawing: the pointer's share of the width gives a column counted from
        // the oldest, and the age counts back from the newest, so the last column has age 0.
        const int column = (at.x() - area.left()) * kSteps / area.width();
        const int age = kSteps - 1 - column;
        const QRgb colour = CellColour(junction, age);
        QString meaning = tr("not recorded");
        for (const LegendRow& row : COverviewMarks::LightKey()) {
            // The age test keeps an unwritten cell as "not recorded" whatever colour it holds.
            if (age < m_recorded && row.colour.rgb() == colour) {
                meaning = Swatch(row.colour) + QLatin1Char(' ') + row.label.toHtmlEscaped();
            }
        }
        head = tr("<b>Junction %1, step %2</b>: %3")
                   .arg(junction)
                   .arg(m_newestStep - age)
                   .arg(meaning);
    }
    // Giving both texts to one arg() call replaces the two marks together, so a percent sign in
    // the first text is not taken for a mark.
    return QStringLiteral("<p style=\"white-space:pre\">%1%2</p>").arg(head, KeyHtml());
}

// Only the rows in sight are drawn, so a city of any size costs the same.
void CLightStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const std::vector<RowLabel> labels = VisibleRowLabels();
    // front() and back() need at least one label, and a world without junctions has none.
    if (!labels.empty()) {
        painter.save();
        // Rows partly in sight are drawn whole, so the clip keeps them off the axis.
        painter.setClipRect(CellArea());
        DrawCells(painter, labels.front().junction, labels.back().junction + 1);
        painter.restore();
    }
    painter.setPen(palette().windowText().color());
    // A row cut off at the bottom keeps its number off the axis.
    painter.setClipRect(QRect(0, 0, width(), CellArea().bottom() + 1));
    for (const RowLabel& label : labels) {
        painter.drawText(label.box, Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(label.junction));
    }
    painter.setClipping(false);
    DrawAxis(painter);
}

// The ring in two pieces, oldest first, stretched to the width; a thin line
// between rows keeps equal neighbours apart.
void CLightStrip::DrawCells(QPainter& painter, int firstRow, int endRow) const {
    const QRect area = CellArea();
    const int rowHeight = RowHeight();
    const double column = double(area.width()) / kSteps;
    const double top = area.top() + firstRow * rowHeight - m_bar->value();
    const double height = (endRow - firstRow) * rowHeight;
    // The ring is cut at the oldest column. With 10 columns and m_next at 3, columns 3 to 9 fill
    // the left seven tenths and 0 to 2 the rest. Until the ring has filled, the unwritten columns
    // come first, so the blank part is on the left.
    const int split = m_next;
    painter.drawImage(QRectF(area.left(), top, (kSteps - split) * column, height), m_cells,
                      QRectF(split, firstRow, kSteps - split, endRow - firstRow));
    painter.drawImage(QRectF(area.left() + (kSteps - split) * column, top, split * column, height),
                      m_cells, QRectF(0, firstRow, split, endRow - firstRow));
    painter.setPen(palette().window().color());
    for (int row = firstRow + 1; row < endRow; ++row) {
        // The line takes the last pixel of the row above: with top at -4 and rows of 18, the first
        // falls at y = 13.
        const int y = static_cast<int>(top) + (row - firstRow) * rowHeight - 1;
        painter.drawLine(area.left(), y, area.right(), y);
    }
}

void CLightStrip::DrawAxis(QPainter& painter) const {
    const QRect area = CellArea();
    const int base = area.bottom() + 1;
    const QFontMetrics metrics = fontMetrics();
    painter.setPen(palette().windowText().color());
    painter.drawLine(area.left(), base, area.right(), base);
    // These offsets must agree with AxisHeight(): the text starts 5 pixels below the line, and the
    // 6 pixels allowed there beyond the font's height leave one spare at the bottom.
    const int textTop = base + kTickLength + 1;
    painter.drawText(QRect(0, textTop, LabelWidth() - kGap, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, tr("step"));
    for (const Tick& tick : StepTicks()) {
        painter.drawLine(tick.x, base, tick.x, base + kTickLength);
        const QString text = QString::number(tick.step);
        const int w = metrics.horizontalAdvance(text);
        painter.drawText(QRect(tick.x - w / 2, textTop, w, metrics.height()), Qt::AlignCenter,
                         text);
    }
}

} // namespace velmora
