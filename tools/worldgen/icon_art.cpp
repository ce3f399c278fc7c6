/*
 * Paints the program's icon with the same painters that draw the map. A small network of one
 * crossing is painted inside a rounded tile, then a car and a signal are placed over it at larger
 * scales. Nested save and restore calls keep each scale to its own part, and the tile's outline is
 * drawn again at the end.
 */
#include "worldgen/icon_art.hpp"

#include <QPainter>
#include <QPainterPath>

#include "paint/car_sprites.hpp"
#include "paint/ground.hpp"
#include "paint/lattice_road_painter.hpp"
#include "paint/lattice_roads.hpp"
#include "paint/light_sprites.hpp"

namespace velmora::worldgen {

namespace {

using paint::CGround;
using paint::RoadEdge;
using paint::RoadNetwork;
using paint::RoadNode;

constexpr int kSize = 256;
constexpr double kRoadScale = 3.0;
constexpr double kCarScale = 4.6;
constexpr double kSignalScale = 5.5;

// The crossing, reaching past the icon's edges (the tile clips it).
RoadNetwork Crossing() {
    // Node 0 is the centre and nodes 1 to 4 are the ends of headings 0 to 3.
    RoadNetwork network;
    RoadNode centre;
    centre.arms = {true, true, true, true};
    centre.lit = true;
    network.nodes.push_back(centre);
    for (int h = 0; h < 4; ++h) {
        RoadNode end;
        end.at = paint::HeadingVector(h) * 90;
        // An end's only arm points back to the centre: the end at heading 1 has arm 3.
        end.arms[(h + 2) % 4] = true;
        network.nodes.push_back(end);
        const int index = static_cast<int>(network.nodes.size()) - 1;
        // Headings 0 and 1 start at the centre, 2 and 3 end there, which gives the edges {0, 1},
        // {0, 2}, {3, 0} and {4, 0}.
        network.edges.push_back(h < 2 ? RoadEdge{0, index} : RoadEdge{index, 0});
    }
    return network;
}

} // namespace

QImage ProgramIcon() {
    QImage icon(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath tile;
    // Half of the 6-pixel pen lies outside the path, so the outline ends 5 pixels from the
    // picture's edge.
    tile.addRoundedRect(QRectF(8, 8, kSize - 16, kSize - 16), 44, 44);
    painter.setPen(QPen(QColor(70, 96, 56), 6));
    painter.setBrush(QColor(148, 176, 112));
    painter.drawPath(tile);
    painter.setClipPath(tile);

    const CGround flat(QPointF(0, 0));
    painter.save();
    painter.translate(kSize / 2.0 + 6, kSize / 2.0 + 4);
    painter.save();
    painter.scale(kRoadScale, kRoadScale);
    paint::PaintRoads(painter, flat, Crossing());
    painter.restore();
    // The car and the signal are drawn larger than the roads, so that they
    // still read when the icon is small.
    painter.save();
    // The place is scaled like the roads, and the car's own scale follows only afterwards; the car
    // grows about its place instead of moving away from it.
    painter.translate(kRoadScale * flat.Screen({7, -17}));
    painter.scale(kCarScale, kCarScale);
    paint::PaintCar(painter, 0, 0, 0);
    painter.restore();
    painter.save();
    // Only the shift of the crossing is in force here, so this offset is in icon pixels.
    painter.translate(-62, -50);
    painter.scale(kSignalScale, kSignalScale);
    paint::PaintSignalHead(painter, QPointF(0, 0), paint::SignalLamp::Green);
    painter.restore();
    painter.restore();
    // The clip would cut away the outer half of the pen, and the roads have covered the inner half
    // where they cross the edge.
    painter.setClipping(false);
    painter.setPen(QPen(QColor(70, 96, 56), 6));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tile);
    return icon;
}

} // namespace velmora::worldgen
