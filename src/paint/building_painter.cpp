/*
 * Draws a building as flat filled polygons projected by CGround, and derives its silhouette,
 * shadow and sorting depth from the same BuildingSpec. PaintBuilding works from the back layers to
 * the front: the South and East walls, gable ends, windows, the dark base line, then the roof. The
 * other two walls are not drawn. Colours get their shading from the side a face is on, and the
 * helpers set just the brush, relying on PaintBuilding to have switched the pen off.
 */
#include "building_painter.hpp"

#include <algorithm>

#include "shapes.hpp"

namespace velmora::paint {

namespace {

// World v grows North while QRectF calls its smallest y the top, so top() is the South edge and
// bottom() the North edge in these four corner helpers.
QPointF Sw(const QRectF& r) {
    return {r.left(), r.top()};
}
QPointF Se(const QRectF& r) {
    return {r.right(), r.top()};
}
QPointF Ne(const QRectF& r) {
    return {r.right(), r.bottom()};
}
QPointF Nw(const QRectF& r) {
    return {r.left(), r.bottom()};
}

// Height of the highest point above the ground; for a gable roof this is the ridge.
double Top(const BuildingSpec& b) {
    return b.wallHeight + b.roofHeight;
}

void Face(QPainter& painter, const QPolygonF& screen, const QColor& colour) {
    painter.setBrush(colour);
    painter.drawPolygon(screen);
}

// A quad on a wall: `along` runs on the ground from `start` in `direction`.
QPolygonF WallPatch(const CGround& ground, QPointF start, QPointF direction, double a0, double a1,
                    double z0, double z1) {
    // The corners go round the quad, out at z0 and back at z1; another order would make the
    // polygon cross itself. `direction` has to be a unit vector for a0 and a1 to be world lengths.
    return QPolygonF(
        {ground.Screen(start + a0 * direction, z0), ground.Screen(start + a1 * direction, z0),
         ground.Screen(start + a1 * direction, z1), ground.Screen(start + a0 * direction, z1)});
}

void PaintWindows(QPainter& painter, const CGround& ground, const BuildingSpec& b, QPointF start,
                  QPointF direction, double length) {
    if (b.floorHeight <= 0) {
        return;
    }
    constexpr double kPitch = 5.5;
    constexpr double kWidth = 2.6;
    // For a wall 20 long, (20 - 2) / 5.5 = 3.27 gives 3 columns. The margin below is then (20 - 11
    // - 2.6) / 2 = 3.2, which centres the row. A wall shorter than 7.5 gets no windows.
    const int columns = static_cast<int>((length - 2) / kPitch);
    if (columns < 1) {
        return;
    }
    const double margin = (length - (columns - 1) * kPitch - kWidth) / 2;
    painter.setBrush(b.window);
    // With floorHeight 5 and walls of 10, rows start at 2.25 and 7.25 and are 2.5 tall; a third at
    // 12.25 fails the test. Counting on floorHeight to advance z is why zero has to return early
    // above, or the loop would not end.
    for (double z = b.floorHeight * 0.45; z + b.floorHeight * 0.45 <= b.wallHeight;
         z += b.floorHeight) {
        for (int i = 0; i < columns; ++i) {
            const double a = margin + i * kPitch;
            painter.drawPolygon(
                WallPatch(ground, start, direction, a, a + kWidth, z, z + b.floorHeight * 0.5));
        }
    }
}

void PaintFlatRoof(QPainter& painter, const CGround& ground, const BuildingSpec& b) {
    const QRectF& f = b.footprint;
    const double z = b.wallHeight;
    Face(painter, ground.Screen(QPolygonF({Sw(f), Se(f), Ne(f), Nw(f)}), z), b.roofColour);
    // The inset, slightly darker area is painted over the full roof, so a rim 1.4 wide is left as
    // a parapet.
    const QRectF inner = f.adjusted(1.4, 1.4, -1.4, -1.4);
    Face(painter, ground.Screen(QPolygonF({Sw(inner), Se(inner), Ne(inner), Nw(inner)}), z),
         b.roofColour.darker(108));
    // The box measures 8 by 6 and is centred, so these limits leave more than 3 units of roof on
    // each side of it.
    if (b.rooftopBox && f.width() > 14 && f.height() > 12) {
        BuildingSpec box;
        box.footprint = QRectF(f.center() - QPointF(4, 3), QSizeF(8, 6));
        // Measured from the ground, not from the roof: the box's faces run from z to z + 3.
        box.wallHeight = z + 3;
        box.wall = b.roofColour.darker(125);
        box.roofColour = b.roofColour.lighter(108);
        box.floorHeight = 0;
        const QRectF& g = box.footprint;
        Face(
            painter,
            QPolygonF({ground.Screen(Sw(g), z), ground.Screen(Se(g), z),
                       ground.Screen(Se(g), box.wallHeight), ground.Screen(Sw(g), box.wallHeight)}),
            box.wall);
        Face(
            painter,
            QPolygonF({ground.Screen(Se(g), z), ground.Screen(Ne(g), z),
                       ground.Screen(Ne(g), box.wallHeight), ground.Screen(Se(g), box.wallHeight)}),
            box.wall.darker(115));
        Face(painter, ground.Screen(QPolygonF({Sw(g), Se(g), Ne(g), Nw(g)}), box.wallHeight),
             box.roofColour);
    }
}

// Slopes facing the sun (West and North) are lit, the others in shade.
void PaintGableRoof(QPainter& painter, const CGround& ground, const BuildingSpec& b) {
    const QRectF& f = b.footprint;
    const double eave = b.wallHeight;
    const double ridge = Top(b);
    const QColor lit = b.roofColour.lighter(112);
    const QColor shade = b.roofColour.darker(112);
    // The ridge runs along the middle of the footprint. The far slope is painted first, so that
    // the near one covers it where a steep roof makes them overlap on screen.
    if (b.roof == RoofShape::GableAlongU) {
        const double vm = f.center().y();
        Face(painter,
             QPolygonF({ground.Screen(Nw(f), eave), ground.Screen(Ne(f), eave),
                        ground.Screen({f.right(), vm}, ridge),
                        ground.Screen({f.left(), vm}, ridge)}),
             lit);
        Face(painter,
             QPolygonF({ground.Screen(Sw(f), eave), ground.Screen(Se(f), eave),
                        ground.Screen({f.right(), vm}, ridge),
                        ground.Screen({f.left(), vm}, ridge)}),
             shade);
    } else {
        const double um = f.center().x();
        Face(painter,
             QPolygonF({ground.Screen(Sw(f), eave), ground.Screen(Nw(f), eave),
                        ground.Screen({um, f.bottom()}, ridge),
                        ground.Screen({um, f.top()}, ridge)}),
             lit);
        Face(painter,
             QPolygonF({ground.Screen(Se(f), eave), ground.Screen(Ne(f), eave),
                        ground.Screen({um, f.bottom()}, ridge),
                        ground.Screen({um, f.top()}, ridge)}),
             shade);
    }
}

} // namespace

// Collects four pairs of a base corner and its lifted top as a set of points to test; their order
// does not trace an outline. Lifting all corners to Top also covers a gable's ridge, whose ends
// lie midway between two corners.
QPolygonF BuildingSilhouette(const BuildingSpec& b) {
    const QRectF& f = b.footprint;
    QPolygonF points;
    for (QPointF corner : {Sw(f), Se(f), Ne(f), Nw(f)}) {
        points << corner << CGround::Lifted(corner, Top(b));
    }
    return points;
}

QPointF ShadowReach(double height) {
    return height * QPointF(0.62, -0.3);
}

QPolygonF BuildingShadow(const BuildingSpec& b) {
    const QRectF& f = b.footprint;
    // A gable is lower than its ridge over most of its width, so just 0.6 of the roof height
    // counts. Walls of 10 and a roof of 5 act as 13, which gives a reach of (8.06, -3.9).
    const QPointF reach = ShadowReach(b.wallHeight + 0.6 * b.roofHeight);
    QPolygonF points;
    for (QPointF corner : {Sw(f), Se(f), Ne(f), Nw(f)}) {
        points << corner << corner + reach;
    }
    // Sweeping a rectangle along a straight line gives a convex shape, so the hull of both sets of
    // corners is exactly the shadow.
    return ConvexHull(points);
}

// Uses the centre of the footprint on the ground, so wall and roof heights do not affect the
// drawing order.
double BuildingDepth(const CGround& ground, const BuildingSpec& b) {
    return ground.Screen(b.footprint.center()).y();
}

void PaintBuilding(QPainter& painter, const CGround& ground, const BuildingSpec& b) {
    painter.save();
    painter.setPen(Qt::NoPen);
    const QRectF& f = b.footprint;
    const double h = b.wallHeight;
    const QColor south = b.wall.darker(108);
    const QColor east = b.wall.darker(128);
    Face(painter, WallPatch(ground, Sw(f), {1, 0}, 0, f.width(), 0, h), south);
    Face(painter, WallPatch(ground, Se(f), {0, 1}, 0, f.height(), 0, h), east);
    // A ridge along U ends above the East wall, so the triangle there takes that wall's shade. A
    // ridge along V ends above the South wall instead.
    if (b.roof == RoofShape::GableAlongU) {
        Face(painter,
             QPolygonF({ground.Screen(Se(f), h), ground.Screen(Ne(f), h),
                        ground.Screen({f.right(), f.center().y()}, Top(b))}),
             east);
    } else if (b.roof == RoofShape::GableAlongV) {
        Face(painter,
             QPolygonF({ground.Screen(Sw(f), h), ground.Screen(Se(f), h),
                        ground.Screen({f.center().x(), f.top()}, Top(b))}),
             south);
    }
    PaintWindows(painter, ground, b, Sw(f), {1, 0}, f.width());
    PaintWindows(painter, ground, b, Se(f), {0, 1}, f.height());
    // A dark line where the walls stand on the ground anchors the building.
    painter.setBrush(b.wall.darker(170));
    painter.drawPolygon(WallPatch(ground, Sw(f), {1, 0}, 0, f.width(), 0, 0.8));
    painter.drawPolygon(WallPatch(ground, Se(f), {0, 1}, 0, f.height(), 0, 0.8));
    if (b.roof == RoofShape::Flat) {
        PaintFlatRoof(painter, ground, b);
    } else {
        PaintGableRoof(painter, ground, b);
    }
    painter.restore();
}

} // namespace velmora::paint
