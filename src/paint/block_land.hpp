#pragma once

#include <QPolygonF>
#include <vector>

#include "area_set.hpp"
#include "prism_painter.hpp"
#include "road_clearance.hpp"
#include "tree_painter.hpp"

namespace velmora::paint {

// Decides whether a building or tree fits on a piece of land of any shape:
// all of it, as drawn, on the land and off the roads (so nothing covers a
// street behind it), off the areas to keep clear (water, fields), and apart
// from what already stands there.
class CBlockLand {
  public:
    CBlockLand(QPolygonF land, const CRoadClearance& roads, const CAreaSet& keepOff);

    bool Fits(const PrismSpec& building) const;
    bool Fits(const TreeSpec& tree) const;
    // Records a placed building or tree so that nothing else is put there.
    void Take(const PrismSpec& building) { m_buildings.push_back(building.footprint); }
    void Take(const TreeSpec& tree) { m_trees.push_back({tree.at, tree.crown}); }
    void KeepOff(const QPolygonF& area) { m_alsoOff.push_back(area); }

    const QPolygonF& Land() const { return m_land; }

  private:
    struct Disc {
        QPointF centre;
        double radius;
    };
    bool OnLand(const QPolygonF& points) const;
    bool OffAreas(const QPolygonF& shape) const;

    QPolygonF m_land;
    const CRoadClearance& m_roads;
    const CAreaSet& m_keepOff;
    std::vector<QPolygonF> m_alsoOff;
    std::vector<QPolygonF> m_buildings;
    std::vector<Disc> m_trees;
};

} // namespace velmora::paint
