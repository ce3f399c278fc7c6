#pragma once

#include <QWidget>
#include <optional>

#include "import/street_preview.hpp"

namespace velmora {

// The streets of an OpenStreetMap file, north up, fitted into the widget,
// with the box that an import would keep drawn over them: what the user sees
// before importing.
class CStreetPreviewWidget : public QWidget {
    Q_OBJECT
  public:
    explicit CStreetPreviewWidget(QWidget* parent = nullptr);

    void SetStreets(osm::StreetPreview preview);
    void SetBox(const std::optional<osm::GeoBox>& box);
    const osm::StreetPreview& Streets() const { return m_preview; }
    const std::optional<osm::GeoBox>& Box() const { return m_box; }
    // Where `point` is drawn, in the widget's pixels.
    QPointF Place(const osm::GeoPoint& point) const;

    QSize sizeHint() const override { return {360, 200}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The part of the earth shown: the streets and the box.
    osm::GeoBox Shown() const;

    osm::StreetPreview m_preview;
    std::optional<osm::GeoBox> m_box;
};

} // namespace velmora
