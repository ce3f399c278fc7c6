#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QTransform>

namespace velmora::paint {

// The map shows the ground in an oblique projection. World coordinates (u, v)
// measure the ground in pixels along the roads: u grows to the East, along
// (10, 3) on the screen, v to the North, along (3, -5). Heights z rise
// straight up the screen. Because both axes keep their pixel length, a world
// distance along a road is the same number of map pixels.
class CGround {
  public:
    static const QPointF kEast;     // screen vector of one unit east
    static const QPointF kNorth;    // screen vector of one unit north
    static const double kEastStep;  // world length of the grid step to the East neighbour
    static const double kNorthStep; // world length of the grid step to the North neighbour

    // `origin` is the screen point of world (0, 0).
    explicit CGround(QPointF origin) : m_origin(origin) {}

    QPointF Screen(QPointF world, double z = 0) const;
    QPolygonF Screen(const QPolygonF& world, double z = 0) const;
    // The ground point under screen point `screen`.
    QPointF World(QPointF screen) const;
    // The ground point that is drawn where `world` raised by `z` is drawn.
    static QPointF Lifted(QPointF world, double z);
    // Maps world coordinates on the ground to the screen.
    QTransform Transform() const;

  private:
    QPointF m_origin;
};

} // namespace velmora::paint
