/*
 * Tests buildings and trees against the land, the roads, the areas to keep clear and whatever was
 * recorded earlier. Fits changes nothing, so a caller must follow a success with Take, or the next
 * test will not see the new object. Roads and shared areas are held by reference and must outlive
 * the object.
 */
#include "block_land.hpp"

#include <algorithm>
#include <cmath>

#include "paint/road_measure.hpp"
#include "shapes.hpp"

namespace velmora::paint {

namespace {

// Space kept between buildings, and between the roads' pavements and what
// stands beside them.
constexpr double kBuildingGap = 3;
constexpr double kPavementGap = 1;

double Distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

CBlockLand::CBlockLand(QPolygonF land, const CRoadClearance& roads, const CAreaSet& keepOff)
    : m_land(std::move(land)), m_roads(roads), m_keepOff(keepOff) {}

bool CBlockLand::OnLand(const QPolygonF& points) const {
    return std::all_of(points.begin(), points.end(),
                       [&](QPointF p) { return m_land.containsPoint(p, Qt::OddEvenFill); });
}

bool CBlockLand::OffAreas(const QPolygonF& shape) const {
    return !m_keepOff.Touches(shape) &&
           std::none_of(m_alsoOff.begin(), m_alsoOff.end(),
                        [&](const QPolygonF& area) { return PolygonsDistance(shape, area) <= 0; });
}

bool CBlockLand::Fits(const PrismSpec& building) const {
    const QPolygonF silhouette = PrismSilhouette(building);
    // The whole drawn silhouette must stay on the land and clear of the roads, but only the
    // footprint is tested against the areas, so a tall building may be drawn across water behind
    // it.
    if (!OnLand(silhouette) ||
        !m_roads.Clear(ConvexHull(silhouette), RoadMeasure::kPavement + kPavementGap) ||
        !OffAreas(building.footprint)) {
        return false;
    }
    return std::none_of(m_buildings.begin(), m_buildings.end(),
                        [&](const QPolygonF& other) {
                            // Footprints exactly 3 apart pass; 2.9 apart fail.
                            return PolygonsDistance(building.footprint, other) < kBuildingGap;
                        }) &&
           std::none_of(m_trees.begin(), m_trees.end(), [&](const Disc& tree) {
               return PolygonDistance(tree.centre, building.footprint) < tree.radius;
           });
}

bool CBlockLand::Fits(const TreeSpec& tree) const {
    const QPolygonF silhouette = TreeSilhouette(tree);
    // A polygon of one point: only the foot of the tree must be off the areas, while its crown may
    // hang over them.
    if (!OnLand(silhouette) || !OffAreas(QPolygonF({tree.at})) ||
        !m_roads.Clear(ConvexHull(silhouette), RoadMeasure::kPavement + kPavementGap)) {
        return false;
    }
    return std::none_of(m_buildings.begin(), m_buildings.end(),
                        [&](const QPolygonF& building) {
                            // A crown of 5 needs its centre at least 6 from a footprint.
                            return PolygonDistance(tree.at, building) < tree.crown + 1;
                        }) &&
           std::none_of(m_trees.begin(), m_trees.end(), [&](const Disc& other) {
               // Crowns may overlap by a fifth: two of radius 5 may stand 8 apart instead of 10.
               return Distance(other.centre, tree.at) < 0.8 * (other.radius + tree.crown);
           });
}

} // namespace velmora::paint
