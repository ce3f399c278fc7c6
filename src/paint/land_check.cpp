/*
 * Tests planned buildings and trees against a rectangle of land, the discs to keep clear, the
 * areas to keep off and everything taken so far. A caller asks Fits first and calls Take for what
 * it places: Take checks nothing and Fits records nothing, so a placement that is not taken is
 * invisible to later tests.
 */
#include "land_check.hpp"

#include <algorithm>
#include <cmath>

namespace velmora::paint {

namespace {

double RectDistance(const QRectF& rect, QPointF p) {
    const double dx = std::max({rect.left() - p.x(), 0.0, p.x() - rect.right()});
    const double dy = std::max({rect.top() - p.y(), 0.0, p.y() - rect.bottom()});
    return std::hypot(dx, dy);
}

double Distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

// Testing the corners is enough: the land is a rectangle, so an edge between two points in it
// stays in it too.
bool CLandCheck::Inside(const QPolygonF& points) const {
    return std::all_of(points.begin(), points.end(), [&](QPointF p) { return m_land.contains(p); });
}

bool CLandCheck::Clear(const QRectF& rect) const {
    return std::none_of(m_clear.begin(), m_clear.end(),
                        [&](const Disc& d) { return RectDistance(rect, d.centre) < d.radius; });
}

bool CLandCheck::OffAreas(QPointF point) const {
    return std::none_of(m_off.begin(), m_off.end(), [&](const QPolygonF& area) {
        return area.containsPoint(point, Qt::OddEvenFill);
    });
}

bool CLandCheck::Fits(const BuildingSpec& building) const {
    const QRectF& f = building.footprint;
    // The footprint is also tested where the roof's top appears on the map, so that a tall
    // building does not cover a disc that its base misses.
    const QPointF lift = CGround::Lifted(QPointF(0, 0), building.wallHeight + building.roofHeight);
    if (!Inside(BuildingSilhouette(building)) || !Inside(BuildingShadow(building)) || !Clear(f) ||
        !Clear(f.translated(lift))) {
        return false;
    }
    for (QPointF corner :
         {f.topLeft(), f.topRight(), f.bottomLeft(), f.bottomRight(), f.center()}) {
        if (!OffAreas(corner)) {
            return false;
        }
    }
    // With a margin of 3, a footprint that ends at 10 lets the next start at 13 but not at 12;
    // rectangles that merely touch do not intersect.
    const QRectF spaced = f.adjusted(-3, -3, 3, 3);
    return std::none_of(m_buildings.begin(), m_buildings.end(),
                        [&](const QRectF& other) { return other.intersects(spaced); }) &&
           std::none_of(m_trees.begin(), m_trees.end(), [&](const Disc& tree) {
               return RectDistance(f, tree.centre) < tree.radius;
           });
}

bool CLandCheck::Fits(const TreeSpec& tree) const {
    const QPolygonF silhouette = TreeSilhouette(tree);
    if (!Inside(silhouette) || !Inside(TreeShadow(tree))) {
        return false;
    }
    for (QPointF p : silhouette) {
        if (std::any_of(m_clear.begin(), m_clear.end(),
                        [&](const Disc& d) { return Distance(p, d.centre) < d.radius; })) {
            return false;
        }
    }
    // Six points, at angles 0 to 5.25 and 0.6 of the crown's radius, so the rim may overhang an
    // area to keep off.
    for (double a = 0; a < 6.28; a += 1.05) {
        if (!OffAreas(tree.at + 0.6 * tree.crown * QPointF(std::cos(a), std::sin(a)))) {
            return false;
        }
    }
    // Crowns may overlap a little: two of radius 10 need centres 16 apart, not 20.
    return std::none_of(
               m_buildings.begin(), m_buildings.end(),
               [&](const QRectF& b) { return RectDistance(b, tree.at) < tree.crown + 1; }) &&
           std::none_of(m_trees.begin(), m_trees.end(), [&](const Disc& other) {
               return Distance(other.centre, tree.at) < 0.8 * (other.radius + tree.crown);
           });
}

void CLandCheck::Take(const BuildingSpec& building) {
    m_buildings.push_back(building.footprint);
}

void CLandCheck::Take(const TreeSpec& tree) {
    m_trees.push_back({tree.at, tree.crown});
}

} // namespace velmora::paint
