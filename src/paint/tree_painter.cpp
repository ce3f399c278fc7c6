/*
 * Draws one tree from overlapping flat shapes and gives the outline, shadow and depth that go with
 * it. They start from the tree's ground point, and the picture, outline and shadow share one crown
 * height, so changing it moves them together. The picture is made in screen pixels, the outline
 * and shadow in ground coordinates.
 */
#include "tree_painter.hpp"

#include <cmath>
#include <numbers>

#include "building_painter.hpp"
#include "shapes.hpp"

namespace velmora::paint {

namespace {

// Crown centre height above the ground.
double CrownHeight(const TreeSpec& tree) {
    // Less than a full radius, so that the crown overlaps the trunk: by default the centre is at 4
    // + 5 * 0.8 = 8 and the crown's lower edge at 3, below the trunk's top at 4.
    return tree.trunk + tree.crown * 0.8;
}

} // namespace

QPolygonF TreeSilhouette(const TreeSpec& tree) {
    const CGround ground(QPointF(0, 0));
    const QPointF centre = ground.Screen(tree.at, CrownHeight(tree));
    const double height = tree.conifer ? tree.crown * 1.7 : tree.crown;
    QPolygonF points;
    points << tree.at;
    for (int i = 0; i < 8; ++i) {
        const double phi = i * std::numbers::pi / 4;
        // Screen y grows downwards, so a negative sine is the upper half, and only that is
        // stretched to a conifer's tip.
        const QPointF screen =
            centre + QPointF(tree.crown * std::cos(phi),
                             (std::sin(phi) < 0 ? height : tree.crown) * std::sin(phi));
        points << ground.World(screen);
    }
    return points;
}

QPolygonF TreeShadow(const TreeSpec& tree) {
    const QPointF reach = ShadowReach(CrownHeight(tree));
    return Ellipse(tree.at + reach * 0.8, tree.crown * 1.1, tree.crown * 0.9, 16);
}

double TreeDepth(const CGround& ground, const TreeSpec& tree) {
    return ground.Screen(tree.at).y();
}

void PaintTree(QPainter& painter, const CGround& ground, const TreeSpec& tree) {
    painter.save();
    painter.setPen(Qt::NoPen);
    const QPointF base = ground.Screen(tree.at);
    const QPointF centre = ground.Screen(tree.at, CrownHeight(tree));
    painter.setBrush(QColor(96, 74, 52));
    // The trunk runs up to the crown's centre and is drawn first, so the crown hides its upper
    // end.
    painter.drawRect(QRectF(base.x() - 0.8, centre.y(), 1.6, base.y() - centre.y()));
    const double r = tree.crown;
    if (tree.conifer) {
        const QPointF top = centre - QPointF(0, r * 1.7);
        painter.setBrush(tree.leaves.darker(115));
        painter.drawPolygon(
            QPolygonF({top, centre + QPointF(r, r * 0.9), centre + QPointF(-r, r * 0.9)}));
        painter.setBrush(tree.leaves.lighter(110));
        painter.drawPolygon(
            QPolygonF({top, centre + QPointF(-r, r * 0.9), centre + QPointF(-r * 0.1, r * 0.9)}));
    } else {
        painter.setBrush(tree.leaves.darker(118));
        painter.drawEllipse(centre, r, r);
        painter.setBrush(tree.leaves);
        painter.drawEllipse(centre + QPointF(-0.18 * r, -0.2 * r), 0.78 * r, 0.76 * r);
        painter.setBrush(tree.leaves.lighter(122));
        painter.drawEllipse(centre + QPointF(-0.36 * r, -0.4 * r), 0.36 * r, 0.34 * r);
    }
    painter.restore();
}

} // namespace velmora::paint
