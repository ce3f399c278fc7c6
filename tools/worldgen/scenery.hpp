#pragma once

#include <QPainter>
#include <QPolygonF>
#include <vector>

#include "worldgen/building_painter.hpp"
#include "worldgen/ground.hpp"
#include "worldgen/tree_painter.hpp"

namespace velmora::worldgen {

// The buildings and trees of the map, drawn together from the back of the
// picture to the front so that nearer things hide farther ones, after all
// their shadows.
class CScenery {
  public:
    void Add(const BuildingSpec& building) { m_buildings.push_back(building); }
    void Add(const TreeSpec& tree) { m_trees.push_back(tree); }

    void Paint(QPainter& painter, const CGround& ground) const;

  private:
    std::vector<BuildingSpec> m_buildings;
    std::vector<TreeSpec> m_trees;
};

} // namespace velmora::worldgen
