/*
 * Draws streets in geographic coordinates, with an optional box over them, and lets the user drag
 * out a new box. CurrentView gives the mapping between degrees and pixels; Place and PointAt apply
 * it in opposite directions, for painting and for the mouse. A left press stores that mapping in
 * m_dragView, moves update the far corner, and the release turns both corners into a box and emits
 * BoxDrawn. The widget does not keep the drawn box itself: m_box changes only through SetBox.
 */
#include "ui/street_preview_widget.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {

namespace {

constexpr int kMargin = 6;
// A drag shorter than this on either side is a click, not a box.
constexpr double kSmallestDrag = 4;

} // namespace

CStreetPreviewWidget::CStreetPreviewWidget(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(150);
    setCursor(Qt::CrossCursor);
    setToolTip(tr("The file's streets, north up; the box shows what the import keeps. "
                  "Drag across the streets to draw a new box."));
}

void CStreetPreviewWidget::SetStreets(osm::StreetPreview preview) {
    m_preview = std::move(preview);
    update();
}

void CStreetPreviewWidget::SetBox(const std::optional<osm::GeoBox>& box) {
    m_box = box;
    update();
}

CStreetPreviewWidget::View CStreetPreviewWidget::CurrentView() const {
    // During a drag the view stays as it was at the press, so new streets or a new box cannot
    // shift the map under the pointer.
    if (m_dragView) {
        return *m_dragView;
    }
    osm::GeoBox shown = m_preview.extent;
    if (m_box) {
        // Without streets the extent is ignored and the box alone fills the view; otherwise the
        // view covers both: streets from 10 to 12 and a box from 11 to 13 show 10 to 13.
        const bool none = m_preview.streets.empty();
        shown.west = none ? m_box->west : std::min(shown.west, m_box->west);
        shown.east = none ? m_box->east : std::max(shown.east, m_box->east);
        shown.south = none ? m_box->south : std::min(shown.south, m_box->south);
        shown.north = none ? m_box->north : std::max(shown.north, m_box->north);
    }
    return ViewOf(shown);
}

// Longitudes shrink by the cosine of the latitude, so that a street's shape
// is true in the middle of the picture.
CStreetPreviewWidget::View CStreetPreviewWidget::ViewOf(const osm::GeoBox& shown) const {
    View view;
    view.shown = shown;
    view.across = std::cos((shown.south + shown.north) / 2 * std::numbers::pi / 180);
    // The lower bound keeps the divisions below from dividing by zero when all points share a
    // longitude or latitude.
    const double width = std::max((shown.east - shown.west) * view.across, 1e-9);
    const double height = std::max(shown.north - shown.south, 1e-9);
    // The tighter side sets one scale for both axes. At latitude 60, 0.02 by 0.02 degrees count as
    // 0.01 by 0.02; in 212 by 212 pixels the scale is min(20000, 10000) = 10000, with left 56 and
    // top 6.
    view.scale =
        std::min((this->width() - 2 * kMargin) / width, (this->height() - 2 * kMargin) / height);
    view.left = (this->width() - width * view.scale) / 2;
    view.top = (this->height() - height * view.scale) / 2;
    return view;
}

QPointF CStreetPreviewWidget::Place(const osm::GeoPoint& point) const {
    const View view = CurrentView();
    return {view.left + (point.lon - view.shown.west) * view.across * view.scale,
            view.top + (view.shown.north - point.lat) * view.scale};
}

osm::GeoPoint CStreetPreviewWidget::PointAt(QPointF pixel) const {
    const View view = CurrentView();
    return {view.shown.west + (pixel.x() - view.left) / (view.across * view.scale),
            view.shown.north - (pixel.y() - view.top) / view.scale};
}

osm::GeoBox CStreetPreviewWidget::BoxBetween(QPointF a, QPointF b) const {
    const osm::GeoBox& shown = CurrentView().shown;
    const osm::GeoPoint p = PointAt(a);
    const osm::GeoPoint q = PointAt(b);
    // Taking the smaller and larger value of each pair lets a drag run in any direction; clamping
    // cuts off what lies beyond the shown area, such as the margins.
    return {std::clamp(std::min(p.lon, q.lon), shown.west, shown.east),
            std::clamp(std::min(p.lat, q.lat), shown.south, shown.north),
            std::clamp(std::max(p.lon, q.lon), shown.west, shown.east),
            std::clamp(std::max(p.lat, q.lat), shown.south, shown.north)};
}

void CStreetPreviewWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || (m_preview.streets.empty() && !m_box)) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragView = CurrentView();
    m_dragFrom = m_dragTo = event->position();
    update();
}

void CStreetPreviewWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragView) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    m_dragTo = event->position();
    update();
}

void CStreetPreviewWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragView || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_dragTo = event->position();
    const QPointF size = m_dragTo - m_dragFrom;
    const bool drawn = std::abs(size.x()) >= kSmallestDrag && std::abs(size.y()) >= kSmallestDrag;
    // Must come before the reset, while the pixels still convert through the view they were
    // dragged in.
    const osm::GeoBox box = BoxBetween(m_dragFrom, m_dragTo);
    m_dragView.reset();
    update();
    if (drawn) {
        emit BoxDrawn(box);
    }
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
            // Each line starts with moveTo, so that it is not joined to the end of the one before.
            i == 0 ? streets.moveTo(Place(line[i])) : streets.lineTo(Place(line[i]));
        }
    }
    painter.setPen(QPen(palette().color(QPalette::Text), 1));
    painter.drawPath(streets);
    // The brush is set only after drawPath, which would otherwise fill the areas the streets
    // enclose.
    QColor fill = palette().color(QPalette::Highlight);
    fill.setAlpha(50);
    painter.setBrush(fill);
    // The old box is hidden during a drag, and only the dashed one is seen.
    if (m_box && !m_dragView) {
        const QRectF box(Place({m_box->west, m_box->north}), Place({m_box->east, m_box->south}));
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(box);
    }
    if (m_dragView) {
        const osm::GeoBox drawn = BoxBetween(m_dragFrom, m_dragTo);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DashLine));
        painter.drawRect(
            QRectF(Place({drawn.west, drawn.north}), Place({drawn.east, drawn.south})));
    }
}

} // namespace velmora
