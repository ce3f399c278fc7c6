/*
 * Fills the land outside the city with a river, farm plots and lone trees, and speckles the
 * meadow. LayOutCountryside fixes the river first, then lays plots that avoid river, blocks and
 * roads, and scatters trees last on what is left. Flat ground goes into a list of patches in which
 * narrower or finer shapes follow the wider ones they lie on, while trees go into the scenery.
 */
#include "countryside.hpp"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "block_layouts.hpp"
#include "land_check.hpp"
#include "paint/lattice_road_painter.hpp"
#include "paint/palette.hpp"
#include "shapes.hpp"

namespace velmora::paint {

namespace {

constexpr double kRoadClearance = RoadMeasure::kPavement + 4;
constexpr double kTileU = 62;
constexpr double kTileV = 48;
constexpr double kTileGap = 6;
constexpr double kRiverHalfWidth = 15;

// The river's centre line: South of the city's southern edge (v = 0),
// meandering, and far enough out that neither it nor its banks reach a road.
struct CRiver {
    double base;
    double phase1;
    double phase2;

    double V(double u) const {
        // The two waves swing at most 14 + 7 = 21 to either side of base.
        return base + 14 * std::sin(u / 120 + phase1) + 7 * std::sin(u / 53 + phase2);
    }
    // Top and Bottom bound the river for any u: full swing, half the width and a margin of 6. With
    // a base of -84 they are -42 and -126.
    double Top() const { return base + 21 + kRiverHalfWidth + 6; }
    double Bottom() const { return base - 21 - kRiverHalfWidth - 6; }
};

QRectF WorldBounds(const QSize& mapSize, const CGround& ground) {
    QPolygonF corners;
    for (QPointF p : {QPointF(0, 0), QPointF(mapSize.width(), 0),
                      QPointF(mapSize.width(), mapSize.height()), QPointF(0, mapSize.height())}) {
        corners << ground.World(p);
    }
    return corners.boundingRect();
}

bool OnMap(const QRectF& world, const CGround& ground, const QSize& mapSize) {
    // The box is stretched 20 pixels upwards, so a plot just below the lower edge still counts, as
    // its trees can rise into the picture.
    const QRectF screen = ground.Screen(QPolygonF(world)).boundingRect().adjusted(0, -20, 0, 0);
    return screen.intersects(QRectF(QPointF(0, 0), QSizeF(mapSize)));
}

double RectRoadDistance(const QRectF& rect, const RoadNetwork& roads) {
    // Gives 1e9 when there are no roads. Each road is measured as the box around its two ends,
    // which is exact while roads run along u or v; a slanting one would seem nearer than it is.
    double nearest = 1e9;
    for (const RoadEdge& edge : roads.edges) {
        const QRectF segment =
            QRectF(roads.nodes[edge.from].at, roads.nodes[edge.to].at).normalized();
        // The gap on whichever side the road lies, or 0 where the two overlap in u. For a
        // rectangle from 10 to 20 and a road at u = 50 it is 30; dy works alike.
        const double dx =
            std::max({segment.left() - rect.right(), 0.0, rect.left() - segment.right()});
        const double dy =
            std::max({segment.top() - rect.bottom(), 0.0, rect.top() - segment.bottom()});
        nearest = std::min(nearest, std::hypot(dx, dy));
    }
    return nearest;
}

void PaintRiver(const QRectF& bounds, const CRiver& river, std::vector<GroundPatch>& patches) {
    // The north edge runs left to right and the south edge is prepended so that it runs back,
    // which closes the band without a crossing. The 20 added at both ends puts them outside the
    // bounds.
    auto band = [&](double halfWidth) {
        QPolygonF north;
        QPolygonF south;
        for (double u = bounds.left() - 20; u <= bounds.right() + 20; u += 6) {
            north << QPointF(u, river.V(u) + halfWidth);
            south.prepend(QPointF(u, river.V(u) - halfWidth));
        }
        return north + south;
    };
    // Widest band first, as each later one covers the middle of those before.
    patches.push_back({band(kRiverHalfWidth + 5), Palette::kShore});
    patches.push_back({band(kRiverHalfWidth + 2), QColor(150, 170, 120)});
    patches.push_back({band(kRiverHalfWidth), Palette::kWater});
    patches.push_back({band(kRiverHalfWidth * 0.45), QColor(84, 136, 178)});
}

// Ripples on the river, short light strokes that follow the flow.
void RippleRiver(const QRectF& bounds, const CRiver& river, CRandomStream& random,
                 std::vector<GroundPatch>& patches) {
    for (double u = bounds.left(); u < bounds.right(); u += random.Range(14, 30)) {
        const double side = random.Range(-0.6, 0.6) * kRiverHalfWidth;
        const double length = random.Range(5, 11);
        QPolygonF stroke;
        // Out along one edge and back along the other, 0.7 apart. The river's line is taken anew
        // at each point, so the stroke bends with the flow.
        for (double t = 0; t <= length; t += length / 4) {
            stroke << QPointF(u + t, river.V(u + t) + side + 0.35);
        }
        for (double t = length; t >= 0; t -= length / 4) {
            stroke << QPointF(u + t, river.V(u + t) + side - 0.35);
        }
        patches.push_back({stroke, Palette::kWaterLight});
    }
}

// Lone trees and copses on the meadow and along the river banks.
void ScatterTrees(const QRectF& bounds, const RoadNetwork& roads,
                  const std::vector<CityBlock>& blocks, const std::vector<QRectF>& tiles,
                  const CRiver& river, int count, CRandomStream& random, CScenery& scenery) {
    // Holds the plots and the trees taken so far, so that lone trees overlap neither.
    CLandCheck check(bounds);
    for (const QRectF& tile : tiles) {
        check.KeepOff(QPolygonF(tile.adjusted(-3, -3, 3, 3)));
    }
    for (int i = 0; i < count; ++i) {
        QPointF at(random.Range(bounds.left(), bounds.right()),
                   random.Range(bounds.top(), bounds.bottom()));
        if (i % 3 == 0) {
            // Along the banks.
            const double side = random.Chance(0.5) ? 1 : -1;
            // Between 9 and 18 beyond the water's edge, on a random side.
            at.setY(river.V(at.x()) + side * (kRiverHalfWidth + random.Range(9, 18)));
        }
        const TreeSpec tree = CityTree(at, random.Range(4, 7.5), random);
        // The crown must stay 7 clear of the water: a tree 30 from the centre line passes with a
        // crown below 30 - 15 - 7 = 8.
        bool clear = std::abs(at.y() - river.V(at.x())) > kRiverHalfWidth + 7 + tree.crown;
        // Outline and shadow are both tested, since a trunk on free ground can still cast its
        // shadow over a road.
        for (QPointF p : TreeSilhouette(tree) + TreeShadow(tree)) {
            clear = clear && roads.Clearance(p) > kRoadClearance;
            for (const CityBlock& block : blocks) {
                clear = clear && !block.cell.contains(p);
            }
        }
        if (clear && check.Fits(tree)) {
            check.Take(tree);
            scenery.Add(tree);
        }
    }
}

} // namespace

void Field(const QRectF& tile, CRandomStream& random, std::vector<GroundPatch>& patches) {
    static const QColor kCrops[] = {
        {204, 194, 132}, {184, 184, 116}, {140, 170, 96}, {174, 152, 112}, {168, 186, 112}};
    // The bound must match the number of colours in kCrops.
    const QColor crop = kCrops[random.Below(5)];
    const QRectF field = tile.adjusted(1, 1, -1, -1);
    patches.push_back({QPolygonF(field), crop});
    const bool alongU = random.Chance(0.5);
    const double span = alongU ? field.height() : field.width();
    // Rows along u are stacked over the height, the others over the width. The condition leaves
    // room for a row's full width of 1, so the last one stays inside the field.
    for (double s = 1.5; s + 1 <= span; s += 3.2) {
        const QRectF row = alongU ? QRectF(field.left(), field.top() + s, field.width(), 1)
                                  : QRectF(field.left() + s, field.top(), 1, field.height());
        patches.push_back({QPolygonF(row), crop.darker(106)});
    }
}

void Wood(const QRectF& tile, CRandomStream& random, std::vector<GroundPatch>& patches,
          CScenery& scenery) {
    const QPolygonF floor = Ellipse(tile.center(), tile.width() / 2, tile.height() / 2, 24);
    patches.push_back({floor, QColor(122, 156, 92)});
    CLandCheck check(tile.adjusted(-4, -4, 4, 4));
    // Up to 70 tries, not 70 trees: points outside the ellipse and trees that do not fit are
    // dropped without a replacement.
    for (int i = 0; i < 70; ++i) {
        const QPointF at(random.Range(tile.left(), tile.right()),
                         random.Range(tile.top(), tile.bottom()));
        if (!floor.containsPoint(at, Qt::OddEvenFill)) {
            continue;
        }
        TreeSpec tree = CityTree(at, random.Range(4.5, 7.5), random);
        tree.conifer = random.Chance(0.4);
        // Take must follow a successful Fits, or later trees would not know of this one.
        if (check.Fits(tree)) {
            check.Take(tree);
            scenery.Add(tree);
        }
    }
}

void Orchard(const QRectF& tile, CRandomStream& random, CScenery& scenery) {
    CLandCheck check(tile.adjusted(-1, -1, 1, 1));
    // A plot of 62 by 48 gets columns at 6, 16 and on to 56 and rows at 5, 14 and on to 41, so 6 x
    // 5 = 30 trees at most.
    for (double u = tile.left() + 6; u < tile.right() - 4; u += 10) {
        for (double v = tile.top() + 5; v < tile.bottom() - 4; v += 9) {
            TreeSpec tree = CityTree({u, v}, random.Range(3, 3.8), random);
            tree.conifer = false;
            tree.leaves = QColor(110, 150, 70);
            if (check.Fits(tree)) {
                check.Take(tree);
                scenery.Add(tree);
            }
        }
    }
}

void LayOutCountryside(const QSize& mapSize, const CGround& ground, const RoadNetwork& roads,
                       const std::vector<CityBlock>& blocks, CRandomStream& random,
                       std::vector<GroundPatch>& patches, CScenery& scenery) {
    const QRectF bounds = WorldBounds(mapSize, ground);
    // Phases over a full turn give each seed its own meanders. Values in braces are evaluated left
    // to right, so phase1 is drawn first.
    const CRiver river{-84, random.Range(0, 6.28), random.Range(0, 6.28)};
    PaintRiver(bounds, river, patches);
    RippleRiver(bounds, river, random, patches);

    // Plots of uneven sizes, row by row, like farmland that grew over time.
    std::vector<QRectF> used;
    for (double v = bounds.top() - kTileV; v < bounds.bottom();) {
        const double height = random.Range(0.75, 1.3) * kTileV;
        for (double u = bounds.left() - kTileU; u < bounds.right();) {
            const double width = random.Range(0.6, 1.6) * kTileU;
            const QRectF tile(u, v, width, height);
            // Moved on before the tests below, because their continue would otherwise repeat the
            // same place for ever.
            u += width + kTileGap;
            // Uses the river's outermost limits, so plots keep out of the whole strip and not just
            // out of the water.
            const bool nearRiver = tile.bottom() > river.Bottom() && tile.top() < river.Top();
            const bool inCity = std::any_of(blocks.begin(), blocks.end(), [&](const CityBlock& b) {
                return b.cell.intersects(tile);
            });
            if (nearRiver || inCity || !OnMap(tile, ground, mapSize) ||
                RectRoadDistance(tile.adjusted(-3, -3, 3, 3), roads) < kRoadClearance) {
                continue;
            }
            // A belt of open meadow around the town; farther out, farmland
            // with some plots left to grass.
            const double kind = RectRoadDistance(tile, roads) < 70 ? 1 : random.Unit();
            if (kind < 0.72) {
                // Plots left to grass are not recorded, so ScatterTrees may plant on them.
                used.push_back(tile);
            }
            if (kind < 0.38) {
                Field(tile, random, patches);
            } else if (kind < 0.6) {
                Wood(tile, random, patches, scenery);
            } else if (kind < 0.72) {
                Orchard(tile, random, scenery);
            }
        }
        v += height + kTileGap;
    }
    ScatterTrees(bounds, roads, blocks, used, river, 700, random, scenery);
}

void SpeckleMeadow(QImage& map, CRandomStream& random) {
    QPainter painter(&map);
    painter.setPen(Qt::NoPen);
    // One speckle for 30 pixels: 800 x 600 gives 16000.
    const int count = map.width() * map.height() / 30;
    for (int i = 0; i < count; ++i) {
        const int shade = random.Below(3);
        painter.setBrush(shade == 0   ? Palette::kMeadow.darker(108)
                         : shade == 1 ? Palette::kMeadow.lighter(106)
                                      : QColor(138, 168, 100));
        painter.drawRect(random.Below(map.width()), random.Below(map.height()), 1 + random.Below(2),
                         1);
    }
}

} // namespace velmora::paint
