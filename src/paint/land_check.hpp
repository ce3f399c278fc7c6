#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <vector>

#include "building_painter.hpp"
#include "tree_painter.hpp"

namespace velmora::paint {

// Decides whether a building or tree fits where it is planned: all of it,
// as drawn, and its shadow inside the land it belongs to, clear of the
// corners where signal heads stand, of water and paths, and of what is
// already there.
class CLandCheck {
  public:
    explicit CLandCheck(const QRectF& land) : m_land(land) {}

    void KeepClear(QPointF centre, double radius) { m_clear.push_back({centre, radius}); }
    void KeepOff(const QPolygonF& area) { m_off.push_back(area); }

    bool Fits(const BuildingSpec& building) const;
    bool Fits(const TreeSpec& tree) const;
    // Records a placed building or tree so that nothing else is put there.
    void Take(const BuildingSpec& building);
    void Take(const TreeSpec& tree);

  private:
    struct Disc {
        QPointF centre;
        double radius;
    };
    bool Inside(const QPolygonF& points) const;
    bool Clear(const QRectF& rect) const;
    bool OffAreas(QPointF point) const;

    QRectF m_land;
    std::vector<Disc> m_clear;
    std::vector<QPolygonF> m_off;
    std::vector<QRectF> m_buildings;
    std::vector<Disc> m_trees;
};

} // namespace velmora::paint
