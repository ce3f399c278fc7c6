/*
 * Draws buildings as upright prisms over a footprint: the seen walls from far to near, then a flat
 * or gable roof on top. The footprint must run counter-clockwise, which is what makes the
 * right-hand side of each edge the outside; CounterClockwise puts an outline in that order.
 * PrismSilhouette, AddPrismShadow and PrismDepth give callers the points, the ground shadow and
 * the depth of the same prism without painting it. World points become pixels through CGround, and
 * a larger y on the screen counts as nearer.
 */
#include "prism_painter.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "building_painter.hpp"
#include "shapes.hpp"
#include "street_geometry.hpp"

namespace velmora::paint {

namespace {

// Toward the sun, in the West-North-West: the upper left of the map.
const QPointF kSun = UnitVector(-ShadowReach(1));

double Top(const PrismSpec& prism) {
    return prism.base + prism.wallHeight;
}

// The mean of the corners, not the centre of the area; an empty polygon gives (0, 0) instead of a
// division by zero.
QPointF MeanOf(const QPolygonF& polygon) {
    QPointF sum(0, 0);
    for (const QPointF& p : polygon) {
        sum += p;
    }
    return sum / static_cast<double>(std::max<qsizetype>(1, polygon.size()));
}

// A side of the outline, from one corner to the next.
struct Side {
    QPointF start;
    QPointF end;

    QPointF Along() const { return UnitVector(end - start); }
    double Length() const { return std::hypot(end.x() - start.x(), end.y() - start.y()); }
    QPointF Outward() const { return RightOf(Along()); }
};

Side SideOf(const QPolygonF& outline, qsizetype i) {
    return {outline[i], outline[(i + 1) % outline.size()]};
}

// Whether a face turned toward `outward` on the ground is seen: the screen
// looks at the map from the South-East, down its y axis.
bool Seen(QPointF outward) {
    // The sum is how far a step outward moves down the screen; a sum of 0 counts as unseen.
    return outward.x() * CGround::kEast.y() + outward.y() * CGround::kNorth.y() > 0;
}

// Walls turned South are lit best, those turned East least, as on the
// lattice's buildings.
QColor WallShade(const QColor& wall, QPointF outward) {
    const double angle = AngleOf(outward);
    return wall.darker(static_cast<int>(std::lround(128 + 20 * std::sin(angle))));
}

QPolygonF Raised(const CGround& ground, const QPolygonF& world, double z) {
    return ground.Screen(world, z);
}

QPolygonF WallPatch(const CGround& ground, const Side& side, double a0, double a1, double z0,
                    double z1) {
    const QPointF t = side.Along();
    return QPolygonF(
        {ground.Screen(side.start + a0 * t, z0), ground.Screen(side.start + a1 * t, z0),
         ground.Screen(side.start + a1 * t, z1), ground.Screen(side.start + a0 * t, z1)});
}

void PaintWindows(QPainter& painter, const CGround& ground, const PrismSpec& prism,
                  const Side& side) {
    constexpr double kPitch = 5.5;
    constexpr double kWidth = 2.6;
    const double length = side.Length();
    // A side of 30 has room for 5 columns, as 28 / 5.5 is 5.09. They span 4 * 5.5 + 2.6 = 24.6,
    // which leaves a margin of 2.7 at either end.
    const int columns = static_cast<int>((length - 2) / kPitch);
    // A floor height of 0 means no windows. It must be caught here, since the loop over z would
    // never end.
    if (prism.floorHeight <= 0 || columns < 1) {
        return;
    }
    const double margin = (length - (columns - 1) * kPitch - kWidth) / 2;
    painter.setBrush(prism.window);
    const double f = prism.floorHeight;
    // With floors of 3 on a wall of 9, rows start at 1.35, 4.35 and 7.35; a wall of 8.5 loses the
    // last, as 7.35 + 1.35 is more than that.
    for (double z = f * 0.45; z + f * 0.45 <= prism.wallHeight; z += f) {
        for (int i = 0; i < columns; ++i) {
            const double a = margin + i * kPitch;
            painter.drawPolygon(
                WallPatch(ground, side, a, a + kWidth, prism.base + z, prism.base + z + f * 0.5));
        }
    }
}

void PaintWall(QPainter& painter, const CGround& ground, const PrismSpec& prism, const Side& side) {
    const QColor shade = WallShade(prism.wall, side.Outward());
    painter.setBrush(shade);
    painter.drawPolygon(WallPatch(ground, side, 0, side.Length(), prism.base, Top(prism)));
    PaintWindows(painter, ground, prism, side);
    // A dark line where the wall stands on the ground anchors the building.
    painter.setBrush(prism.wall.darker(170));
    painter.drawPolygon(WallPatch(ground, side, 0, side.Length(), prism.base, prism.base + 0.8));
    if (prism.roof == PrismRoof::Gable && prism.footprint.size() == 4) {
        // The gable ends stand on the sides across the ridge.
        const QPointF ridge = (side.start + side.end) / 2;
        // The ridge joins the middles of the sides that start at corners 1 and 3, so there the
        // wall goes on up to it as a triangle in the same shade.
        if (side.start == prism.footprint[1] || side.start == prism.footprint[3]) {
            painter.setBrush(shade);
            painter.drawPolygon(QPolygonF({ground.Screen(side.start, Top(prism)),
                                           ground.Screen(side.end, Top(prism)),
                                           ground.Screen(ridge, Top(prism) + prism.roofHeight)}));
        }
    }
}

// Goes back through PaintPrism with a prism of 8 by 6. Its area of 48 is below the 168 that
// PaintFlatRoof asks for, so the box gets no box of its own. The corners follow u and its
// left-hand side to stay counter-clockwise.
void PaintRooftopBox(QPainter& painter, const CGround& ground, const PrismSpec& prism) {
    const Side first = SideOf(prism.footprint, 0);
    const QPointF u = first.Along();
    const QPointF v = LeftOf(u);
    const QPointF c = MeanOf(prism.footprint);
    PrismSpec box;
    box.footprint =
        QPolygonF({c - 4 * u - 3 * v, c + 4 * u - 3 * v, c + 4 * u + 3 * v, c - 4 * u + 3 * v});
    box.base = Top(prism);
    box.wallHeight = 3;
    box.wall = prism.roofColour.darker(125);
    box.roofColour = prism.roofColour.lighter(108);
    box.floorHeight = 0;
    PaintPrism(painter, ground, box);
}

void PaintFlatRoof(QPainter& painter, const CGround& ground, const PrismSpec& prism) {
    painter.setBrush(prism.roofColour);
    painter.drawPolygon(Raised(ground, prism.footprint, Top(prism)));
    painter.setBrush(prism.roofColour.darker(108));
    painter.drawPolygon(Raised(ground, Inset(prism.footprint, 1.4), Top(prism)));
    if (prism.rooftopBox && std::abs(SignedArea(prism.footprint)) > 14 * 12) {
        PaintRooftopBox(painter, ground, prism);
    }
}

// Slopes facing the sun are lit, the others in shade; the farther one first.
void PaintGableRoof(QPainter& painter, const CGround& ground, const PrismSpec& prism) {
    // Needs four corners, with the eaves on sides 0 and 2. For (0, 0), (20, 0), (20, 10), (0, 10)
    // the ridge runs from (0, 5) to (20, 5).
    const QPolygonF& f = prism.footprint;
    const QPointF r0 = (f[3] + f[0]) / 2;
    const QPointF r1 = (f[1] + f[2]) / 2;
    const double eave = Top(prism);
    const double ridge = eave + prism.roofHeight;
    struct Slope {
        Side eaves;
        QPolygonF screen;
    };
    Slope slopes[2] = {
        {SideOf(f, 0), QPolygonF({ground.Screen(f[0], eave), ground.Screen(f[1], eave),
                                  ground.Screen(r1, ridge), ground.Screen(r0, ridge)})},
        {SideOf(f, 2), QPolygonF({ground.Screen(f[2], eave), ground.Screen(f[3], eave),
                                  ground.Screen(r0, ridge), ground.Screen(r1, ridge)})},
    };
    auto depth = [&](const Slope& s) {
        return ground.Screen((s.eaves.start + s.eaves.end) / 2).y();
    };
    if (depth(slopes[0]) > depth(slopes[1])) {
        std::swap(slopes[0], slopes[1]);
    }
    for (const Slope& slope : slopes) {
        const bool lit = QPointF::dotProduct(slope.eaves.Outward(), kSun) > 0;
        painter.setBrush(lit ? prism.roofColour.lighter(112) : prism.roofColour.darker(112));
        painter.drawPolygon(slope.screen);
    }
}

} // namespace

QPolygonF CounterClockwise(QPolygonF outline) {
    if (SignedArea(outline) < 0) {
        std::reverse(outline.begin(), outline.end());
    }
    return outline;
}

QPolygonF PrismSilhouette(const PrismSpec& prism) {
    // Ground corners followed by the raised ones: points to test, not an outline to fill. Under a
    // gable every corner rises to the ridge's height, so the points reach higher than the eaves
    // do.
    QPolygonF points = prism.footprint;
    const double top = Top(prism) + (prism.roof == PrismRoof::Gable ? prism.roofHeight : 0);
    for (const QPointF& corner : prism.footprint) {
        points << CGround::Lifted(corner, top);
    }
    return points;
}

void AddPrismShadow(QPainterPath& shadows, const PrismSpec& prism) {
    // The roof counts for 0.6 of its height: walls of 10 with a roof of 5 cast the shadow of walls
    // of 13.
    const QPointF reach = ShadowReach(prism.wallHeight + 0.6 * prism.roofHeight);
    const QPolygonF& f = prism.footprint;
    // All counter-clockwise, as the trees' shadows are, so that the winding
    // rule fills every overlap instead of cancelling it.
    shadows.addPolygon(f);
    shadows.closeSubpath();
    shadows.addPolygon(f.translated(reach));
    shadows.closeSubpath();
    for (qsizetype i = 0; i < f.size(); ++i) {
        const Side side = SideOf(f, i);
        shadows.addPolygon(CounterClockwise(
            QPolygonF({side.start, side.end, side.end + reach, side.start + reach})));
        shadows.closeSubpath();
    }
}

double PrismDepth(const CGround& ground, const PrismSpec& prism) {
    return ground.Screen(MeanOf(prism.footprint)).y();
}

void PaintPrism(QPainter& painter, const CGround& ground, const PrismSpec& prism) {
    painter.save();
    painter.setPen(Qt::NoPen);
    std::vector<Side> seen;
    for (qsizetype i = 0; i < prism.footprint.size(); ++i) {
        const Side side = SideOf(prism.footprint, i);
        if (side.Length() > 0 && Seen(side.Outward())) {
            seen.push_back(side);
        }
    }
    auto depth = [&](const Side& s) { return ground.Screen((s.start + s.end) / 2).y(); };
    // Nearer walls must cover farther ones, which matters where the footprint has inside corners;
    // walls at the same depth keep the outline's order.
    std::stable_sort(seen.begin(), seen.end(),
                     [&](const Side& a, const Side& b) { return depth(a) < depth(b); });
    for (const Side& side : seen) {
        PaintWall(painter, ground, prism, side);
    }
    // A gable on any other number of corners gets a flat roof. PaintWall tests the same, so the
    // gable ends and the slopes appear together or not at all.
    if (prism.roof == PrismRoof::Gable && prism.footprint.size() == 4) {
        PaintGableRoof(painter, ground, prism);
    } else {
        PaintFlatRoof(painter, ground, prism);
    }
    painter.restore();
}

} // namespace velmora::paint
