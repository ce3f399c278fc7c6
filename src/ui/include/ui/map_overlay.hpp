#pragma once

#include <QObject>

class QPainter;
class QRect;

namespace velmora {

class CVelmoraView;

// Something drawn over the map by a feature (the selection's ring, the
// rules, badges and legends). The view draws every overlay it is given after
// the scene, and repaints whenever one says that it changed.
class CMapOverlay : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

    // Draws in map pixels; `area` is being repainted, `view` tells where the
    // screen lies on the map.
    virtual void DrawOverlay(QPainter& painter, const QRect& area, const CVelmoraView& view) = 0;
    // Draws in screen pixels over everything drawn in map pixels: what must
    // read the same at every zoom, such as legends and labels.
    virtual void DrawOnScreen(QPainter& /*painter*/, const CVelmoraView& /*view*/) {}

  signals:
    // What the overlay draws changed: the map repaints.
    void OverlayChanged();
};

} // namespace velmora
