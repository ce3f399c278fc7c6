#pragma once

#include <QPointF>
#include <QWidget>
#include <optional>

#include "import/street_preview.hpp"

namespace velmora {

// The streets of an OpenStreetMap file, north up, fitted into the widget,
// with the box that an import would keep drawn over them: what the user sees
// before importing. Dragging across the picture draws a new box.
class CStreetPreviewWidget : public QWidget {
    Q_OBJECT
  public:
    explicit CStreetPreviewWidget(QWidget* parent = nullptr);

    void SetStreets(osm::StreetPreview preview);
    void SetBox(const std::optional<osm::GeoBox>& box);
    const osm::StreetPreview& Streets() const { return m_preview; }
    const std::optional<osm::GeoBox>& Box() const { return m_box; }
    // Where `point` is drawn, in the widget's pixels, and the point drawn at
    // a pixel.
    QPointF Place(const osm::GeoPoint& point) const;
    osm::GeoPoint PointAt(QPointF pixel) const;

    QSize sizeHint() const override { return {360, 200}; }

  signals:
    // The user dragged a box across the picture.
    void BoxDrawn(const osm::GeoBox& box);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // How the part of the earth shown lies in the widget.
    struct View {
        osm::GeoBox shown;
        double across = 1; // the longitudes' shrink at the middle latitude
        double scale = 1;  // pixels per degree of latitude
        double left = 0;
        double top = 0;
    };
    // The streets and the box, or, while a box is being drawn, what was
    // shown when the drag began, so that the picture holds still under it.
    View CurrentView() const;
    View ViewOf(const osm::GeoBox& shown) const;
    // The box between two pixels, kept within what is shown.
    osm::GeoBox BoxBetween(QPointF a, QPointF b) const;

    osm::StreetPreview m_preview;
    std::optional<osm::GeoBox> m_box;
    std::optional<View> m_dragView;
    QPointF m_dragFrom;
    QPointF m_dragTo;
};

} // namespace velmora
