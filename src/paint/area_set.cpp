/*
 * Tells whether a shape meets one of a fixed list of polygons: a grid of their bounding boxes
 * picks the candidates, and PolygonsDistance decides.
 */
#include "area_set.hpp"

#include "road_clearance.hpp"

namespace velmora::paint {

namespace {

constexpr double kCell = 256;

std::vector<QRectF> BoxesOf(const std::vector<QPolygonF>& areas) {
    std::vector<QRectF> boxes;
    boxes.reserve(areas.size());
    for (const QPolygonF& area : areas) {
        boxes.push_back(area.boundingRect());
    }
    return boxes;
}

} // namespace

// m_areas is declared before m_grid, so BoxesOf reads the areas after they have moved in.
CAreaSet::CAreaSet(std::vector<QPolygonF> areas)
    : m_areas(std::move(areas)), m_grid(BoxesOf(m_areas), kCell) {}

bool CAreaSet::Touches(const QPolygonF& shape) const {
    bool touches = false;
    m_grid.VisitNear(shape.boundingRect(),
                     [&](int i) { touches = touches || PolygonsDistance(shape, m_areas[i]) <= 0; });
    return touches;
}

} // namespace velmora::paint
