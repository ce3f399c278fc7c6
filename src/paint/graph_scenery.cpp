/*
 * Furnishes the blocks of a road graph and the country around them. Each block gets a use by its
 * size, its distance from the middle and chance, then its ground, then buildings along its sides
 * or a pond, and trees last in the room that remains. One CBlockLand per block carries what is
 * already taken from step to step. The countryside keeps off the blocks, the roads and the given
 * areas, and its lone trees also keep off the plots laid before them. The random stream is shared,
 * so adding or dropping a draw changes what follows it.
 */
#include "graph_scenery.hpp"

#include <algorithm>
#include <cmath>

#include "area_set.hpp"
#include "block_land.hpp"
#include "block_layouts.hpp"
#include "building_colours.hpp"
#include "countryside.hpp"
#include "paint/palette.hpp"
#include "paint/road_measure.hpp"
#include "shapes.hpp"
#include "street_geometry.hpp"

namespace velmora::paint {

namespace {

using namespace BuildingColours;

enum class LandUse { Downtown, Apartments, Houses, Park };

// How the buildings of a use stand along a street: lots of a width along
// it, buildings a little narrower, set back from the pavement.
struct LotStyle {
    // Pairs ending in 0 and 1 are the lower and upper limits of a random draw. The constants below
    // fill the fields by position, so a new field must be added to them in the same place.
    double width0, width1;
    double spacing0, spacing1;
    double depth0, depth1;
    double setback0, setback1;
    // lowest is where Fit stops lowering a building. It must not exceed height0, or a building
    // drawn low would not be tried at all.
    double height0, height1, lowest;
    double roof0, roof1; // gable heights; 0 for flat roofs
    double floorHeight;
    double rooftopBoxChance;
    double treeSpacing; // ground per attempt to plant a tree
};

// Lots of 30 to 42 less a spacing of 6 to 12 make houses 18 to 36 long, before the last lot of a
// side is cut.
constexpr LotStyle kHouses{30, 42, 6, 12, 17, 23, 4, 9, 8.5, 11, 8.5, 5.5, 7.5, 6, 0, 420};
constexpr LotStyle kApartments{60, 90, 8, 14, 18, 24, 3, 7, 16, 26, 10, 0, 0, 5, 0.6, 520};
constexpr LotStyle kDowntown{44, 70, 6, 10, 26, 40, 2, 4, 30, 70, 14, 0, 0, 4, 1, 1100};

// Room left free at each corner of a block, where the plates and the
// signal heads are.
constexpr double kCornerRoom = 26;
// Upper limit on tries for one block, reached by a park (150 per try) at an area of 90000.
constexpr double kBlockTreeAttempts = 600;
constexpr double kMinBuiltArea = 4000;

// The mean of the corners, not the centre of the area, so for a bent block it can lie outside. An
// empty polygon gives (0, 0) instead of a division by zero.
QPointF MeanOf(const QPolygonF& polygon) {
    QPointF sum(0, 0);
    for (const QPointF& p : polygon) {
        sum += p;
    }
    return sum / static_cast<double>(std::max<qsizetype>(1, polygon.size()));
}

// Leaves the footprint and the wall height to the caller. blockWall is worn by Apartments, which
// gives the buildings of one block the same walls.
PrismSpec BuildingOf(LandUse use, const LotStyle& style, QColor blockWall, CRandomStream& random) {
    PrismSpec building;
    building.floorHeight = style.floorHeight;
    building.rooftopBox = random.Chance(style.rooftopBoxChance);
    switch (use) {
    case LandUse::Houses:
        building.wall = Pick(kHouseWalls, random);
        building.roofColour = Pick(kHouseRoofs, random);
        building.window = kWindow;
        building.roof = PrismRoof::Gable;
        building.roofHeight = random.Range(style.roof0, style.roof1);
        break;
    case LandUse::Apartments:
        building.wall = blockWall;
        building.roofColour = kFlatRoof;
        building.window = kWindow;
        break;
    default:
        building.wall = Pick(kTowerWalls, random);
        building.roofColour = kFlatRoof.darker(104);
        building.window = kTowerWindow;
        break;
    }
    return building;
}

// A rectangle standing on side `a`→`b` of a block, `from`..`to` along it and
// `near`..`far` into the block, counter-clockwise.
QPolygonF LotRectangle(QPointF a, QPointF b, double from, double to, double near, double far) {
    const QPointF t = UnitVector(b - a);
    // Left of the side is the inside of the block, because block outlines run counter-clockwise.
    // For a side from (0, 0) to (100, 0), 30..50 along and 10..25 deep gives (30, 10), (50, 10),
    // (50, 25), (30, 25).
    const QPointF n = LeftOf(t);
    return QPolygonF({a + from * t + near * n, a + to * t + near * n, a + to * t + far * n,
                      a + from * t + far * n});
}

// Lowers the building until it fits, then tries it shallower, then farther
// back from the street: on a block's far side a building standing at the
// pavement would hide the street behind it.
bool Fit(PrismSpec& building, const LotStyle& style, CBlockLand& land, QPointF a, QPointF b,
         double from, double to, double near, double depth) {
    // The order sets the preference: height is given up first, then depth, then nearness to the
    // street. A building 20 deep is tried at 20 and 14 before it moves back by 6.
    for (const double back : {0.0, 6.0, 12.0, 18.0}) {
        for (const double d : {depth, depth * 0.7}) {
            building.footprint = LotRectangle(a, b, from, to, near + back, near + back + d);
            // Starts again from the drawn height for each footprint, as wallHeight changes on
            // success only. A house of 11 is tried at 11 and 9, since 7 lies below its lowest of
            // 8.5.
            for (double h = building.wallHeight; h >= style.lowest; h -= 2) {
                PrismSpec tried = building;
                tried.wallHeight = h;
                if (land.Fits(tried)) {
                    building = tried;
                    return true;
                }
            }
        }
    }
    // The footprint is left at the last one tried, so a building that failed must not be used.
    return false;
}

void BuildAlongSides(const GraphBlock& block, LandUse use, const LotStyle& style,
                     CRandomStream& random, CBlockLand& land, std::vector<GroundPatch>& ground,
                     CScenery& scenery) {
    // Drawn for each use that comes here, though only Apartments wear it; skipping it elsewhere
    // would shift the draws that follow.
    const QColor blockWall = Pick(kFlatWalls, random);
    const QPolygonF& outline = block.outline;
    for (qsizetype i = 0; i < outline.size(); ++i) {
        const QPointF a = outline[i];
        // Wraps round, so the side from the last corner to the first is built on too.
        const QPointF b = outline[(i + 1) % outline.size()];
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        // Goes on while 0.7 of the narrowest lot still fits before the far corner's room. Houses
        // need a side of at least 26 + 21 + 26 = 73.
        for (double s = kCornerRoom; s + style.width0 * 0.7 <= length - kCornerRoom;) {
            // The last lot is cut at the corner's room. The loop condition keeps it at 0.7 of
            // width0 or more, which leaves a house at least 21 - 12 = 9 long and makes sure that s
            // advances.
            const double width =
                std::min(random.Range(style.width0, style.width1), length - kCornerRoom - s);
            const double spacing = random.Range(style.spacing0, style.spacing1);
            // The outline follows the roads' centre lines, so the pavement's distance comes before
            // the setback.
            const double near =
                RoadMeasure::kPavement + random.Range(style.setback0, style.setback1);
            PrismSpec building = BuildingOf(use, style, blockWall, random);
            building.wallHeight = random.Range(style.height0, style.height1);
            const double depth = random.Range(style.depth0, style.depth1);
            // Half the spacing is left at either end of the lot, so neighbours stand apart by the
            // mean of their two spacings.
            if (Fit(building, style, land, a, b, s + spacing / 2, s + width - spacing / 2, near,
                    depth)) {
                land.Take(building);
                scenery.Add(building);
                if (use == LandUse::Apartments) {
                    // Pushed after the block's lawn and so painted over it.
                    ground.push_back({Inset(building.footprint, -3), Palette::kPlaza});
                }
            }
            // Moves on even when nothing fitted, which leaves a gap in the row that trees may fill
            // later.
            s += width;
        }
    }
}

void PlantInBlock(const GraphBlock& block, double spacing, double crown0, double crown1,
                  CRandomStream& random, CBlockLand& land, CScenery& scenery) {
    const QRectF box = block.outline.boundingRect();
    // A park of 30000 at 150 per try gets 200 tries. Rounding up gives even a tiny block one.
    const int attempts =
        static_cast<int>(std::min(kBlockTreeAttempts, std::ceil(block.area / spacing)));
    for (int i = 0; i < attempts; ++i) {
        // Points come from the box around the block, so some fall outside a slanting outline;
        // land.Fits has to turn those down.
        const QPointF at(random.Range(box.left(), box.right()),
                         random.Range(box.top(), box.bottom()));
        const TreeSpec tree = CityTree(at, random.Range(crown0, crown1), random);
        if (land.Fits(tree)) {
            land.Take(tree);
            scenery.Add(tree);
        }
    }
}

// A pond in the middle of a park, where it fits.
void DigPond(const GraphBlock& block, const CRoadClearance& roads, CBlockLand& land,
             std::vector<GroundPatch>& ground) {
    const QPointF centre = MeanOf(block.outline);
    // A park of 10000 gets a radius of 100 * 0.18 = 18, and thus a shore of 21 by 17.4. From an
    // area of about 49400 the limit of 40 holds.
    const double radius = std::min(std::sqrt(block.area) * 0.18, 40.0);
    const QPolygonF shore = Ellipse(centre, radius + 3, 0.8 * radius + 3);
    // Each shore point is tested because the mean of the corners may lie near a road or outside
    // the block.
    const bool fits = std::all_of(shore.begin(), shore.end(), [&](QPointF p) {
        return block.outline.containsPoint(p, Qt::OddEvenFill) &&
               roads.Distance(p, RoadMeasure::kPavement + 8) >= RoadMeasure::kPavement + 8;
    });
    // A radius below 8, from an area under about 1975, gives no pond.
    if (!fits || radius < 8) {
        return;
    }
    // Shore, water and glint are pushed in this order so that each lies on the one before.
    ground.push_back({shore, Palette::kShore});
    ground.push_back({Ellipse(centre, radius, 0.8 * radius), Palette::kWater});
    ground.push_back({Ellipse(centre + QPointF(-radius / 4, radius / 6), radius / 3, 1.2),
                      Palette::kWaterLight});
    // Reaches 2 beyond the shore and must come before the planting, or trees would stand in the
    // water.
    land.KeepOff(Ellipse(centre, radius + 5, 0.8 * radius + 5));
}

QColor GroundColour(LandUse use) {
    switch (use) {
    case LandUse::Downtown:
        return Palette::kPlaza;
    case LandUse::Park:
        return Palette::kPark;
    default:
        return Palette::kLawn;
    }
}

void LayOutBlock(const GraphBlock& block, LandUse use, const CRoadClearance& roads,
                 const CAreaSet& keepOff, CRandomStream& random, std::vector<GroundPatch>& ground,
                 CScenery& scenery) {
    // The roads paint over the block's edge, so its ground may run to their
    // centre lines.
    ground.push_back({block.outline, GroundColour(use)});
    // Shared by the steps below, so buildings claim their ground first and trees take what is
    // left.
    CBlockLand land(block.outline, roads, keepOff);
    switch (use) {
    case LandUse::Park:
        DigPond(block, roads, land, ground);
        PlantInBlock(block, 150, 4, 7, random, land, scenery);
        return;
    case LandUse::Downtown:
        BuildAlongSides(block, use, kDowntown, random, land, ground, scenery);
        PlantInBlock(block, kDowntown.treeSpacing, 3.5, 4.5, random, land, scenery);
        return;
    case LandUse::Apartments:
        BuildAlongSides(block, use, kApartments, random, land, ground, scenery);
        PlantInBlock(block, kApartments.treeSpacing, 4, 6.5, random, land, scenery);
        return;
    case LandUse::Houses:
        BuildAlongSides(block, use, kHouses, random, land, ground, scenery);
        PlantInBlock(block, kHouses.treeSpacing, 3.5, 6, random, land, scenery);
        return;
    }
}

// The middle of the city is downtown; parks lie among the homes farther out.
std::vector<LandUse> AssignUses(const std::vector<GraphBlock>& blocks, CRandomStream& random) {
    // The middle is weighted by area, so a cluster of small blocks does not pull it aside.
    QPointF middle(0, 0);
    double weight = 0;
    for (const GraphBlock& block : blocks) {
        middle += block.area * MeanOf(block.outline);
        weight += block.area;
    }
    // With no blocks the weight is 0, and the limit of 1 avoids dividing by it.
    middle /= std::max(weight, 1.0);
    std::vector<std::size_t> order(blocks.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    auto distance = [&](std::size_t i) {
        const QPointF d = MeanOf(blocks[i].outline) - middle;
        return std::hypot(d.x(), d.y());
    };
    // Stable, so blocks at equal distances keep their given order and the same seed gives the same
    // uses.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return distance(a) < distance(b); });
    std::vector<LandUse> uses(blocks.size(), LandUse::Houses);
    // A sixth of the blocks, rounded down but at least one: 13 blocks give 2.
    const std::size_t downtown = std::max<std::size_t>(1, blocks.size() / 6);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::size_t b = order[i];
        // Comes first, so a small block near the middle becomes a park and still uses up one of
        // the downtown places.
        if (blocks[b].area < kMinBuiltArea) {
            uses[b] = LandUse::Park;
        } else if (i < downtown) {
            uses[b] = LandUse::Downtown;
        } else {
            // Gives 12 in 100 parks, 38 apartments and 50 houses.
            const double roll = random.Unit();
            uses[b] = roll < 0.12  ? LandUse::Park
                      : roll < 0.5 ? LandUse::Apartments
                                   : LandUse::Houses;
        }
    }
    return uses;
}

std::vector<QPolygonF> OutlinesOf(const std::vector<GraphBlock>& blocks) {
    std::vector<QPolygonF> outlines;
    outlines.reserve(blocks.size());
    for (const GraphBlock& block : blocks) {
        outlines.push_back(block.outline);
    }
    return outlines;
}

constexpr double kTileU = 62;
constexpr double kTileV = 48;
constexpr double kTileGap = 6;
constexpr double kCountryClearance = RoadMeasure::kPavement + 4;
// Open meadow around the town, farmland beyond.
constexpr double kMeadowBelt = 70;
// Ground per lone tree, and the most of them.
constexpr double kGroundPerTree = 2800;
// Reached at 20000 * 2800 = 56 million units of ground; larger maps get sparser trees.
constexpr int kMostLoneTrees = 20000;

} // namespace

void LayOutGraphBlocks(const std::vector<GraphBlock>& blocks, const CRoadClearance& roads,
                       const CAreaSet& keepOff, CRandomStream& random,
                       std::vector<GroundPatch>& ground, CScenery& scenery) {
    // Settled for the whole city before the first block is laid out, as the middle depends on all
    // blocks.
    const std::vector<LandUse> uses = AssignUses(blocks, random);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        LayOutBlock(blocks[b], uses[b], roads, keepOff, random, ground, scenery);
    }
}

void LayOutGraphCountryside(const QRectF& bounds, const std::vector<GraphBlock>& blocks,
                            const CRoadClearance& roads, const CAreaSet& keepOff,
                            CRandomStream& random, std::vector<GroundPatch>& ground,
                            CScenery& scenery) {
    const CAreaSet town(OutlinesOf(blocks));
    // Plots of uneven sizes, row by row, like farmland that grew over time.
    std::vector<QPolygonF> plots;
    for (double v = bounds.top(); v < bounds.bottom();) {
        const double height = random.Range(0.75, 1.3) * kTileV;
        for (double u = bounds.left(); u < bounds.right();) {
            const double width = random.Range(0.6, 1.6) * kTileU;
            const QRectF tile(u, v, width, height);
            // Moved on before the tests, since continue would otherwise stay on this tile for
            // ever.
            u += width + kTileGap;
            // The plot with 3 to spare on each side. The same outline is kept in plots, so lone
            // trees keep that distance too.
            const QPolygonF area(tile.adjusted(-3, -3, 3, 3));
            // Drawn before the tests, so each tile takes this number whether or not it is used.
            const double kind = random.Unit();
            // The cheapest test stands first and drops 28 in 100 tiles. The meadow belt is
            // measured from the tile's centre, so the clearance of the whole outline has to be
            // tested separately.
            if (kind >= 0.72 || roads.Distance(tile.center(), kMeadowBelt) < kMeadowBelt ||
                !roads.Clear(area, kCountryClearance) || town.Touches(area) ||
                keepOff.Touches(area)) {
                continue;
            }
            plots.push_back(area);
            if (kind < 0.38) {
                Field(tile, random, ground);
            } else if (kind < 0.6) {
                Wood(tile, random, ground, scenery);
            } else {
                Orchard(tile, random, scenery);
            }
        }
        v += height + kTileGap;
    }
    // Built after the last plot, and plots is given up here: it must not be read again.
    const CAreaSet farmland(std::move(plots));
    // Counts tries, not trees: 1.4 million units of ground give 500.
    const int count = static_cast<int>(
        std::min<double>(kMostLoneTrees, bounds.width() * bounds.height() / kGroundPerTree));
    for (int i = 0; i < count; ++i) {
        const QPointF at(random.Range(bounds.left(), bounds.right()),
                         random.Range(bounds.top(), bounds.bottom()));
        const TreeSpec tree = CityTree(at, random.Range(4, 7.5), random);
        // One convex outline round tree and shadow, so the ground between them counts as covered.
        const QPolygonF silhouette = ConvexHull(TreeSilhouette(tree) + TreeShadow(tree));
        // Lone trees are not tested against one another, so their crowns may overlap.
        if (roads.Clear(silhouette, kCountryClearance) && !town.Touches(silhouette) &&
            !keepOff.Touches(silhouette) && !farmland.Touches(silhouette)) {
            scenery.Add(tree);
        }
    }
}

} // namespace velmora::paint
