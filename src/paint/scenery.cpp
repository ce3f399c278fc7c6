/*
 * Paints scenery in two passes: all shadows as one flat shape on the ground, then the buildings,
 * trees and prisms sorted by depth. The shadows must come first, or they would fall over things
 * already drawn.
 */
#include "scenery.hpp"

#include <QPainterPath>
#include <algorithm>

#include "paint/palette.hpp"

namespace velmora::paint {

void CScenery::Paint(QPainter& painter, const CGround& ground) const {
    // One path, filled once, so that overlapping shadows do not darken twice.
    QPainterPath shadows;
    // Under the odd-even rule, two overlapping shadows would leave a hole. With winding fill,
    // outlines that run the same way round add up instead of cancelling.
    shadows.setFillRule(Qt::WindingFill);
    for (const BuildingSpec& building : m_buildings) {
        shadows.addPolygon(BuildingShadow(building));
        shadows.closeSubpath();
    }
    for (const TreeSpec& tree : m_trees) {
        shadows.addPolygon(TreeShadow(tree));
        shadows.closeSubpath();
    }
    for (const PrismSpec& prism : m_prisms) {
        AddPrismShadow(shadows, prism);
    }
    painter.save();
    // Combined with the painter's own transform, not put in its place. It must be undone before
    // the items, which are given `ground` themselves.
    painter.setTransform(ground.Transform(), true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::kShadow);
    painter.drawPath(shadows);
    painter.restore();

    struct Item {
        double depth;
        std::size_t order; // buildings first, then trees, then prisms, as added
    };
    std::vector<Item> items;
    for (std::size_t i = 0; i < m_buildings.size(); ++i) {
        items.push_back({BuildingDepth(ground, m_buildings[i]), i});
    }
    // `order` runs through the three lists in turn: with 3 buildings and 2 trees, 4 is tree 1 and
    // 5 is prism 0.
    const std::size_t firstTree = m_buildings.size();
    const std::size_t firstPrism = firstTree + m_trees.size();
    for (std::size_t i = 0; i < m_trees.size(); ++i) {
        items.push_back({TreeDepth(ground, m_trees[i]), firstTree + i});
    }
    for (std::size_t i = 0; i < m_prisms.size(); ++i) {
        items.push_back({PrismDepth(ground, m_prisms[i]), firstPrism + i});
    }
    // Smaller depth is painted first; items of equal depth keep their `order`, so the picture does
    // not depend on the sort.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.depth < b.depth; });
    for (const Item& item : items) {
        if (item.order < firstTree) {
            PaintBuilding(painter, ground, m_buildings[item.order]);
        } else if (item.order < firstPrism) {
            PaintTree(painter, ground, m_trees[item.order - firstTree]);
        } else {
            PaintPrism(painter, ground, m_prisms[item.order - firstPrism]);
        }
    }
}

} // namespace velmora::paint
