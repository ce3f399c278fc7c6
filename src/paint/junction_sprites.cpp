/*
 * Paints a junction's background picture by drawing the roads around it and cutting away the
 * pixels beyond them. Size and anchor both follow the junction kind, and the junction lies at the
 * world's origin, which is what lets the cut test use world points directly. TransparentBackground
 * gives a plain black picture of the same size instead.
 */
#include "paint/junction_sprites.hpp"

#include <QPainter>
#include <cmath>

#include "paint/ground.hpp"
#include "paint/lattice_road_painter.hpp"
#include "paint/lattice_roads.hpp"
#include "sprite_finish.hpp"

namespace velmora::paint {

namespace {

// The cut runs through the middle of the pavement, where the picture is one
// flat colour, so that it cannot be seen on the map.
constexpr double kCut = RoadMeasure::kPavement - 2;

bool OnRoad(const RoadNode& junction, QPointF world) {
    if (std::abs(world.x()) <= kCut && std::abs(world.y()) <= kCut) {
        return true;
    }
    // A road counts only on the side where the junction has an arm, hence the test that along is
    // not negative. Kind 3 has no North arm: (0, 30) is outside the box of 17, behind the South
    // arm and 30 to the side of the others, so it is cut.
    for (int h = 0; h < 4; ++h) {
        const QPointF out = HeadingVector(h);
        const double along = QPointF::dotProduct(world, out);
        const double side = QPointF::dotProduct(world, QPointF(out.y(), -out.x()));
        if (junction.arms[h] && along >= 0 && std::abs(side) <= kCut) {
            return true;
        }
    }
    return false;
}

QSize BackgroundSize(int kind) {
    switch (kind) {
    case 3:
        return {124, 92};
    case 2:
        return {112, 110};
    default:
        return {120, 110};
    }
}

} // namespace

QImage JunctionBackground(int kind) {
    const QSize size = BackgroundSize(kind);
    QImage painted = BlankSprite(size.width(), size.height());
    // Throws std::bad_optional_access for a kind without an anchor, such as 1.
    const CGround ground(AnchorPoint(JunctionAnchor(kind).value()));
    const RoadNetwork neighbourhood = NeighbourhoodOf(kind);
    {
        // The inner scope ends the painter before the rows are edited in place.
        QPainter painter(&painted);
        painter.setRenderHint(QPainter::Antialiasing);
        PaintRoads(painter, ground, neighbourhood);
    }
    for (int y = 0; y < painted.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(painted.scanLine(y));
        for (int x = 0; x < painted.width(); ++x) {
            if (!OnRoad(neighbourhood.nodes[0], ground.World(QPointF(x + 0.5, y + 0.5)))) {
                row[x] = 0;
            }
        }
    }
    return FinishSprite(painted);
}

QImage TransparentBackground(int kind) {
    const QSize size = BackgroundSize(kind);
    QImage blank(size, QImage::Format_RGB32);
    blank.fill(Qt::black);
    return blank;
}

} // namespace velmora::paint
