#pragma once

#include <QPainter>
#include <QPolygonF>
#include <vector>

#include "building_painter.hpp"
#include "paint/ground.hpp"
#include "prism_painter.hpp"
#include "tree_painter.hpp"

namespace velmora::paint {

// The buildings and trees of the map, drawn together from the back of the
// picture to the front so that nearer things hide farther ones, after all
// their shadows.
class CScenery {
  public:
    void Add(const BuildingSpec& building) { m_buildings.push_back(building); }
    void Add(const TreeSpec& tree) { m_trees.push_back(tree); }
    void Add(const PrismSpec& prism) { m_prisms.push_back(prism); }

    void Paint(QPainter& painter, const CGround& ground) const;

  private:
    std::vector<BuildingSpec> m_buildings;
    std::vector<TreeSpec> m_trees;
    std::vector<PrismSpec> m_prisms;
};

} // namespace velmora::paint
