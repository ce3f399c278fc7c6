/*
 * Draws a titled chart of stacked bands and lines over steps, and keeps it as a pixmap so that a
 * repaint only copies it. New data, a new size or a new font goes through Fit, which chooses the
 * ticks and the plot's rectangle, and then marks the picture stale; the next paint event renders
 * it. At turns steps and values into pixels from what Fit left behind, so Fit has to run before
 * anything is placed.
 */
#include "ui/step_chart.hpp"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora {

namespace {

constexpr double kMargin = 6;
// Between a tick and its label, and at least between two step labels.
constexpr double kLabelGap = 4;
constexpr double kStepLabelRoom = 24;

// Used for measuring as well as drawing, so each box fits its text. Halves round away from zero:
// 2.5 gives 3.
QString TickLabel(double value) {
    return QString::number(std::llround(value));
}

} // namespace

CStepChart::CStepChart(const QString& title, int mostTicks, QWidget* parent)
    : QWidget(parent), m_title(title), m_mostTicks(std::max(1, mostTicks)) {
    // Qt then leaves out erasing the background, which holds because Render fills the whole
    // picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(title);
    Fit();
}

// The order of the calls counts: SetData hands out points by index, and bands are stacked in this
// order.
void CStepChart::AddSeries(const QString& name, const QColor& colour, Kind kind) {
    m_series.push_back({name, colour, kind, {}});
    m_stale = true;
}

void CStepChart::SetData(std::vector<QList<QPointF>> points, double first, double end) {
    // Lists beyond the series are ignored, and a series without a list keeps its old points.
    for (std::size_t i = 0; i < m_series.size() && i < points.size(); ++i) {
        m_series[i].points = std::move(points[i]);
    }
    m_first = first;
    // The range spans at least one step, so a single sample at step 5 gives an axis from 5 to 6.
    m_end = std::max(end, first + 1);
    Fit();
    m_stale = true;
    update();
}

// Bands carry running totals, so the top band's points already give the height of the stack.
// Without points the result is 0.
double CStepChart::Highest() const {
    double most = 0;
    for (const Series& series : m_series) {
        for (const QPointF& point : series.points) {
            most = std::max(most, point.y());
        }
    }
    return most;
}

// The value labels' width sets the plot's left edge, and the plot's height
// how many value labels fit: the ticks are chosen for the height first.
void CStepChart::Fit() {
    const QFontMetricsF metrics(font());
    const double line = metrics.height();
    // Above the plot go the title and half a line more, as the topmost value label is centred on
    // its tick. With a line of 15 and a height of 150, top is 34.5 and bottom 125, so floor(90.5 /
    // 19) = 4 labels fit. A widget too low for any gives less than 1, which the clamp lifts to 1.
    const double top = kMargin + line + kMargin + line / 2;
    const double bottom = height() - kMargin - line - kLabelGap;
    const int fitting = static_cast<int>(std::floor((bottom - top) / (line + kLabelGap)));
    m_values = ValueTicks(Highest(), std::clamp(fitting, 1, m_mostTicks));
    double valueWidth = 0;
    for (const double tick : TickValues(m_values)) {
        valueWidth = std::max(valueWidth, metrics.horizontalAdvance(TickLabel(tick)));
    }
    const double stepLabel = metrics.horizontalAdvance(TickLabel(m_end));
    const double left = kMargin + valueWidth + kLabelGap;
    // Half the end step's label may stick out to the right of the plot.
    const double right = width() - kMargin - stepLabel / 2;
    // At least one pixel each way, or a tiny widget would turn the rectangle inside out.
    m_plot =
        QRectF(QPointF(left, top), QPointF(std::max(left + 1, right), std::max(top + 1, bottom)));
    // Comes last because it needs the plot's width, which depends on the value labels.
    m_steps = StepTicks(m_first, m_end, m_plot.width(), stepLabel + kStepLabelRoom);
}

// Values count from 0 at the plot's bottom, and pixels grow downwards, hence the subtraction. On a
// plot from 35 to 125, value 5 on an axis ending at 20 lies at 125 - 0.25 * 90 = 102.5.
QPointF CStepChart::At(const QPointF& point) const {
    const double x = (point.x() - m_first) / (m_steps.last - m_first);
    const double y = point.y() / m_values.last;
    return {m_plot.left() + x * m_plot.width(), m_plot.bottom() - y * m_plot.height()};
}

// A step label that would reach under the value axis's 0 is left out.
std::vector<CStepChart::Label> CStepChart::StepLabels() const {
    const QFontMetricsF metrics(font());
    std::vector<Label> labels;
    for (const double tick : TickValues(m_steps)) {
        const double width = metrics.horizontalAdvance(TickLabel(tick));
        const QRectF box(At({tick, 0}).x() - width / 2, m_plot.bottom() + kLabelGap, width,
                         metrics.height());
        // Value labels end 4 pixels left of the plot, and a step label may reach 2 pixels past its
        // edge, which leaves 2 between them. With the plot at 40, a label 14 wide centred there
        // starts at 33, short of 38, and is dropped.
        if (box.left() >= m_plot.left() - kLabelGap / 2) {
            labels.push_back({tick, box});
        }
    }
    return labels;
}

std::vector<QRectF> CStepChart::StepLabelBoxes() const {
    std::vector<QRectF> boxes;
    for (const Label& label : StepLabels()) {
        boxes.push_back(label.box);
    }
    return boxes;
}

// One box per value tick, in tick order; DrawAxes pairs them by index.
std::vector<QRectF> CStepChart::ValueLabelBoxes() const {
    const QFontMetricsF metrics(font());
    std::vector<QRectF> boxes;
    for (const double tick : TickValues(m_values)) {
        const double width = metrics.horizontalAdvance(TickLabel(tick));
        const double y = At({m_first, tick}).y();
        boxes.emplace_back(m_plot.left() - kLabelGap - width, y - metrics.height() / 2, width,
                           metrics.height());
    }
    return boxes;
}

void CStepChart::changeEvent(QEvent* event) {
    // Font and colours are baked into the picture, so a plain repaint would show the old ones.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::StyleChange) {
        Fit();
        m_stale = true;
        update();
    }
    QWidget::changeEvent(event);
}

void CStepChart::resizeEvent(QResizeEvent* event) {
    Fit();
    // No update() here, as a resize brings its own paint event.
    m_stale = true;
    QWidget::resizeEvent(event);
}

void CStepChart::paintEvent(QPaintEvent* /*event*/) {
    if (m_stale) {
        Render();
    }
    QPainter(this).drawPixmap(0, 0, m_picture);
}

void CStepChart::Render() {
    m_stale = false;
    const qreal ratio = devicePixelRatioF();
    // The pixmap's size is in device pixels: 300 x 200 at a ratio of 1.5 needs 450 x 300. With the
    // ratio set on it, the painter still works in widget coordinates.
    if (m_picture.size() != size() * ratio) {
        m_picture = QPixmap(size() * ratio);
        m_picture.setDevicePixelRatio(ratio);
    }
    m_picture.fill(palette().color(QPalette::Window));
    QPainter painter(&m_picture);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRectF(0, kMargin, width(), QFontMetricsF(font()).height()), Qt::AlignCenter,
                     m_title);
    painter.fillRect(m_plot, palette().color(QPalette::Base));
    DrawAxes(painter);
    painter.save();
    painter.setClipRect(m_plot);
    DrawSeries(painter);
    // Ends the clip and the smoothing DrawSeries turned on, so the frame is drawn whole and sharp
    // over the series' edges.
    painter.restore();
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(m_plot);
}

void CStepChart::DrawAxes(QPainter& painter) const {
    const QColor grid = palette().color(QPalette::Midlight);
    const QColor text = palette().color(QPalette::WindowText);
    painter.setPen(grid);
    // A grid line is drawn even where StepLabels leaves the label out.
    for (const double tick : TickValues(m_steps)) {
        const double x = At({tick, 0}).x();
        painter.drawLine(QPointF(x, m_plot.top()), QPointF(x, m_plot.bottom()));
    }
    painter.setPen(text);
    for (const Label& label : StepLabels()) {
        painter.drawText(label.box, Qt::AlignCenter, TickLabel(label.tick));
    }
    const std::vector<double> values = TickValues(m_values);
    const std::vector<QRectF> valueBoxes = ValueLabelBoxes();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double y = At({m_first, values[i]}).y();
        painter.setPen(grid);
        painter.drawLine(QPointF(m_plot.left(), y), QPointF(m_plot.right(), y));
        painter.setPen(text);
        painter.drawText(valueBoxes[i], Qt::AlignRight | Qt::AlignVCenter, TickLabel(values[i]));
    }
}

// A band fills from its top down to the band below it; lines go on top.
// Only the lines are smoothed: the bands meet edge to edge, and smoothing
// their edges cost most of a drawing.
void CStepChart::DrawSeries(QPainter& painter) const {
    // The last band drawn, whose points are the lower edge of the next one; null for the first,
    // which stands on 0.
    const QList<QPointF>* below = nullptr;
    for (const Series& series : m_series) {
        if (series.kind != Kind::Band || series.points.isEmpty()) {
            continue;
        }
        QPolygonF band;
        for (const QPointF& point : series.points) {
            band << At(point);
        }
        // Back from right to left along the lower edge, which closes the outline without crossing
        // it.
        for (auto point = series.points.rbegin(); point != series.points.rend(); ++point) {
            // The forward index of a reverse iterator: of three points, the first visited gives 3
            // - 0 - 1 = 2. Bands are matched by index and not by step, so they need the same steps
            // in the same order.
            const qsizetype i = series.points.rend() - point - 1;
            band << At(
                {point->x(), below != nullptr && i < below->size() ? below->at(i).y() : 0.0});
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(series.colour);
        painter.drawPolygon(band);
        below = &series.points;
    }
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Series& series : m_series) {
        if (series.kind != Kind::Line) {
            continue;
        }
        QPolygonF line;
        for (const QPointF& point : series.points) {
            line << At(point);
        }
        painter.setPen(QPen(series.colour, 1.5));
        painter.drawPolyline(line);
    }
}

} // namespace velmora
