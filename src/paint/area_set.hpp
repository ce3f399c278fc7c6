#pragma once

#include <QPolygonF>
#include <vector>

#include "box_grid.hpp"

namespace velmora::paint {

// Areas on the ground (blocks, water, plots) that other things must keep
// off, sorted by place so that a test looks at the few nearby.
class CAreaSet {
  public:
    explicit CAreaSet(std::vector<QPolygonF> areas);

    // Whether `shape` overlaps or touches any of the areas.
    bool Touches(const QPolygonF& shape) const;

  private:
    std::vector<QPolygonF> m_areas;
    CBoxGrid m_grid;
};

} // namespace velmora::paint
