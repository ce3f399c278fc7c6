/*
 * Draws a file's streets as thin lines, with an optional translucent box over them, scaled to fit
 * the widget. The setters store their data and ask for a repaint; paintEvent then sends every
 * point through Place, which derives the scale from Shown, the area that holds both streets and
 * box. A new box can therefore move and rescale the streets too.
 */
#include "ui/street_preview_widget.hpp"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {

namespace {

constexpr int kMargin = 6;

} // namespace

CStreetPreviewWidget::CStreetPreviewWidget(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(150);
    setToolTip(tr("The file's streets, north up; the box shows what the import keeps"));
}

void CStreetPreviewWidget::SetStreets(osm::StreetPreview preview) {
    m_preview = std::move(preview);
    update();
}

void CStreetPreviewWidget::SetBox(const std::optional<osm::GeoBox>& box) {
    m_box = box;
    update();
}

osm::GeoBox CStreetPreviewWidget::Shown() const {
    osm::GeoBox shown = m_preview.extent;
    if (m_box) {
        // Without streets the extent is ignored and the box alone sets the area. Otherwise the two
        // are joined: streets from 10 to 11 east and a box from 10.5 to 12 give 10 to 12.
        const bool none = m_preview.streets.empty();
        shown.west = none ? m_box->west : std::min(shown.west, m_box->west);
        shown.east = none ? m_box->east : std::max(shown.east, m_box->east);
        shown.south = none ? m_box->south : std::min(shown.south, m_box->south);
        shown.north = none ? m_box->north : std::max(shown.north, m_box->north);
    }
    return shown;
}

// Longitudes shrink by the cosine of the latitude, so that a street's shape
// is true in the middle of the picture.
QPointF CStreetPreviewWidget::Place(const osm::GeoPoint& point) const {
    // For example, 10 to 12 east and 59.5 to 60.5 north in a widget of 212 by 162: across is 0.5,
    // width and height are 1, scale is min(200, 150) = 150, left is 31 and top is 6. The point 11
    // east, 60 north lands at (106, 81), the widget's centre.
    const osm::GeoBox shown = Shown();
    const double across = std::cos((shown.south + shown.north) / 2 * std::numbers::pi / 180);
    // The lower bound keeps the divisions below from dividing by zero when all points share a
    // longitude or latitude.
    const double width = std::max((shown.east - shown.west) * across, 1e-9);
    const double height = std::max(shown.north - shown.south, 1e-9);
    const double scale =
        std::min((this->width() - 2 * kMargin) / width, (this->height() - 2 * kMargin) / height);
    const double left = (this->width() - width * scale) / 2;
    const double top = (this->height() - height * scale) / 2;
    return {left + (point.lon - shown.west) * across * scale,
            top + (shown.north - point.lat) * scale};
}

void CStreetPreviewWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_preview.streets.empty() && !m_box) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                         tr("The file's streets appear here."));
        return;
    }
    QPainterPath streets;
    for (const std::vector<osm::GeoPoint>& line : m_preview.streets) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            // Each street begins with moveTo, so no line joins it to the one before.
            i == 0 ? streets.moveTo(Place(line[i])) : streets.lineTo(Place(line[i]));
        }
    }
    painter.setPen(QPen(palette().color(QPalette::Text), 1));
    // No brush is set yet, so the path is stroked and not filled; the box sets its brush
    // afterwards.
    painter.drawPath(streets);
    if (m_box) {
        const QRectF box(Place({m_box->west, m_box->north}), Place({m_box->east, m_box->south}));
        QColor fill = palette().color(QPalette::Highlight);
        fill.setAlpha(50);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(fill);
        painter.drawRect(box);
    }
}

} // namespace velmora
