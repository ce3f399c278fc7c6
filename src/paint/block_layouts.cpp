/*
 * Lays out a city block for one of five uses, adding flat patches to `ground` and standing objects
 * to `scenery`. Buildings are placed first and recorded in `check`, areas to keep clear are
 * registered next, and PlantTrees comes last to fill what room is left. Patches are added from the
 * broad base to the detail lying on it, so their order matters. South is the side at land.top(),
 * with v growing northwards. All choices draw from one random stream, so an added or removed draw
 * changes everything chosen after it.
 */
#include "block_layouts.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "building_colours.hpp"
#include "paint/palette.hpp"
#include "shapes.hpp"

namespace velmora::paint {

namespace {

using namespace BuildingColours;

// Lowers a building until it fits (or gives up at `lowest`).
bool FitByHeight(BuildingSpec& building, double lowest, CLandCheck& check) {
    // Lowers the caller's building in place. From 26 with `lowest` 10 it tries 26, 24 and so on
    // down to 10, and a success leaves the height that fitted. After a failure the height is below
    // `lowest`, so it must be set again before another try.
    while (building.wallHeight >= lowest) {
        if (check.Fits(building)) {
            return true;
        }
        building.wallHeight -= 2;
    }
    return false;
}

// Both calls belong together: without Take, later buildings and trees could be put on the same
// spot.
void Place(const BuildingSpec& building, CLandCheck& check, CScenery& scenery) {
    check.Take(building);
    scenery.Add(building);
}

QPolygonF Box(const QRectF& r) {
    return QPolygonF(r);
}

// The area between two nested outlines, as one polygon for an even-odd test.
QPolygonF Ring(const QPolygonF& outer, const QPolygonF& inner) {
    QPolygonF ring = outer;
    // The seam from the outer outline to the inner one is walked once each way and so encloses
    // nothing. Points inside `inner` are enclosed twice, which the even-odd rule counts as
    // outside.
    ring << outer.first() << inner << inner.first() << outer.first();
    return ring;
}

// A convex area grown outwards from its centre by `by`.
QPolygonF Grown(const QPolygonF& area, double by) {
    const QPointF c = area.boundingRect().center();
    QPolygonF grown;
    for (const QPointF& p : area) {
        const QPointF d = p - c;
        const double length = std::hypot(d.x(), d.y());
        // Each corner moves along its ray from the centre: growing a 10 by 10 square by 2 moves
        // its corners from 5 to about 6.41 on both axes. A point on the centre has no direction
        // and stays, which also avoids dividing by zero.
        grown << (length > 0 ? p + d / length * by : p);
    }
    return grown;
}

void AddStripes(std::vector<GroundPatch>& ground, const QRectF& area, double pitch, double width,
                const QColor& colour, bool alongU) {
    const double span = alongU ? area.height() : area.width();
    // Starts half a pitch in and stops before a stripe would stick out. A span of 30 with pitch 9
    // and width 0.6 gets stripes at 4.5, 13.5 and 22.5.
    for (double s = pitch / 2; s + width <= span; s += pitch) {
        const QRectF stripe = alongU ? QRectF(area.left(), area.top() + s, area.width(), width)
                                     : QRectF(area.left() + s, area.top(), width, area.height());
        ground.push_back({Box(stripe), colour});
    }
}

// A row of houses along one side of the block, spread evenly between the
// corners (which stay open for the signal heads); gardens lie behind them.
void HouseRow(const QRectF& land, bool south, CRandomStream& random, CLandCheck& check,
              std::vector<GroundPatch>& ground, CScenery& scenery) {
    constexpr double kCornerRoom = 22;
    const double start = land.left() + kCornerRoom;
    const double usable = land.width() - 2 * kCornerRoom;
    // Lots are at least 40 wide unless there is just one: a block 144 wide leaves 100 usable,
    // giving two lots of 50. The minimum of one keeps the division below valid on a narrow block.
    const int lots = std::max(1, static_cast<int>(usable / 40));
    const double lot = usable / lots;
    for (int i = 0; i < lots; ++i) {
        const double cursor = start + i * lot;
        // Each row's plots stop 2 short of the middle, leaving a strip 4 wide between the two rows
        // of gardens.
        const QRectF plot(cursor, south ? land.top() : land.center().y() + 2, lot,
                          land.height() / 2 - 2);
        // Added before the house is tried, so a lot where no house fits still gets its lawn.
        ground.push_back({Box(plot.adjusted(0.6, 0.6, -0.6, -0.6)),
                          Palette::kLawn.lighter(96 + random.Below(10))});
        BuildingSpec house;
        const double width = lot - random.Range(7, 12);
        const double depth = random.Range(19, 24);
        house.wallHeight = random.Range(8.5, 11);
        house.roofHeight = random.Range(5.5, 7.5);
        house.wall = Pick(kHouseWalls, random);
        house.roofColour = Pick(kHouseRoofs, random);
        house.window = kWindow;
        house.floorHeight = 6;
        // The gable runs along the longer side, and along u when both are equal.
        house.roof = width >= depth ? RoofShape::GableAlongU : RoofShape::GableAlongV;
        bool placed = false;
        // From the street backwards, and from the corner inwards, until the
        // house, its roof and its shadow fit.
        for (int step = 0; step < 24 && !placed; ++step) {
            // The 24 steps are three passes of eight setbacks, from 0 to 17.5, with the passes 0,
            // 4 and 8 inwards. Step 10 means 5 back and 4 inwards. The first lot moves right and
            // the last left; the factor is zero for lots between them.
            const double back = (step % 8) * 2.5;
            const double inwards = (step / 8) * 4.0 * (i == 0 ? 1 : i == lots - 1 ? -1 : 0);
            const double u = cursor + (lot - width) / 2 + inwards;
            // `back` moves either row towards the middle of the block: a southern house starts 6
            // from its edge, while the outer wall of a northern one starts 16 from its own.
            const double v = south ? land.top() + 6 + back : land.bottom() - 16 - depth - back;
            house.footprint = QRectF(u, v, width, depth);
            placed = check.Fits(house);
        }
        if (!placed) {
            continue;
        }
        Place(house, check, scenery);
        const QRectF& f = house.footprint;
        const double door = f.center().x();
        // Runs from the block's edge to the front wall, so it can be measured only once the
        // footprint is settled.
        const QRectF path = south ? QRectF(door - 1.3, land.top(), 2.6, f.top() - land.top())
                                  : QRectF(door - 1.3, f.bottom(), 2.6, land.bottom() - f.bottom());
        ground.push_back({Box(path), Palette::kPath});
    }
}

} // namespace

TreeSpec CityTree(QPointF at, double crown, CRandomStream& random) {
    static const QColor kLeaves[] = {
        {86, 134, 66}, {76, 122, 60}, {104, 146, 70}, {70, 112, 70}, {118, 150, 72}};
    TreeSpec tree;
    tree.at = at;
    tree.crown = crown;
    // The trunk scales with the crown: a crown of 5 gets a trunk between 2.5 and 4.
    tree.trunk = crown * random.Range(0.5, 0.8);
    tree.leaves = Pick(kLeaves, random);
    tree.conifer = random.Chance(0.12);
    return tree;
}

void PlantTrees(const QRectF& area, int attempts, double crown0, double crown1,
                CRandomStream& random, CLandCheck& check, CScenery& scenery) {
    // `attempts` is an upper limit on the trees, as a spot that fails is not retried. The place,
    // crown and looks are drawn before the test, so a rejected tree uses up its draws too.
    for (int i = 0; i < attempts; ++i) {
        const QPointF at(random.Range(area.left(), area.right()),
                         random.Range(area.top(), area.bottom()));
        const TreeSpec tree = CityTree(at, random.Range(crown0, crown1), random);
        if (check.Fits(tree)) {
            check.Take(tree);
            scenery.Add(tree);
        }
    }
}

void LayOutHouses(const QRectF& land, CRandomStream& random, CLandCheck& check,
                  std::vector<GroundPatch>& ground, CScenery& scenery) {
    HouseRow(land, true, random, check, ground, scenery);
    HouseRow(land, false, random, check, ground, scenery);
    PlantTrees(land, 40, 3.5, 6, random, check, scenery);
}

void LayOutApartments(const QRectF& land, CRandomStream& random, CLandCheck& check,
                      std::vector<GroundPatch>& ground, CScenery& scenery) {
    const QColor wall = Pick(kFlatWalls, random);
    // Tries the slab at each footprint in turn, lowering it as needed.
    auto slab = [&](const std::vector<QRectF>& footprints, double height) {
        BuildingSpec building;
        building.wall = wall;
        building.roofColour = kFlatRoof;
        building.window = kWindow;
        building.floorHeight = 5;
        building.rooftopBox = random.Chance(0.6);
        for (const QRectF& footprint : footprints) {
            building.footprint = footprint;
            // Set again for each footprint, because a failed FitByHeight leaves the height below
            // 10.
            building.wallHeight = height;
            if (FitByHeight(building, 10, check)) {
                ground.push_back({Box(footprint.adjusted(-3, -3, 3, 3)), Palette::kPlaza});
                Place(building, check, scenery);
                return;
            }
        }
    };
    const double width = land.width() * random.Range(0.5, 0.66);
    const double southDepth = random.Range(20, 24);
    std::vector<QRectF> south;
    const double shift = random.Range(0, 30);
    // Rows go from 9 to 21 behind the southern edge, nearest first. In each, `shift` turns the
    // order of eleven offsets spaced 6 apart: with a shift of 10 they run 10, 16 and so on to 64,
    // then wrap to 4. That varies the slab's place without losing a candidate position.
    for (double v = land.top() + 9; v < land.top() + 24; v += 3) {
        for (double u = 0; u <= 60; u += 6) {
            const double left = land.left() + 8 + std::fmod(u + shift, 66);
            // Drops positions that would come within 8 of the eastern edge, so a wide slab has
            // fewer to choose from.
            if (left + width < land.right() - 8) {
                south.push_back(QRectF(left, v, width, southDepth));
            }
        }
    }
    // The southern slab is recorded before the northern one is tried, so it has first claim on the
    // room.
    slab(south, random.Range(20, 26));
    const double depth = random.Range(18, 22);
    const double northWidth = land.width() * random.Range(0.45, 0.6);
    std::vector<QRectF> north;
    // Searches from the northern edge towards the middle. On a block 120 deep with a slab of depth
    // 20, v starts 82 from land.top() and falls by 3 to 55.
    for (double v = land.bottom() - 18 - depth; v > land.center().y() - 6; v -= 3) {
        for (double u = land.left() + 14; u + northWidth < land.right() - 10; u += 6) {
            north.push_back(QRectF(u, v, northWidth, depth));
        }
    }
    slab(north, 16);
    PlantTrees(land, 36, 4, 6.5, random, check, scenery);
}

void LayOutDowntown(const QRectF& land, CRandomStream& random, CLandCheck& check,
                    std::vector<GroundPatch>& ground, CScenery& scenery) {
    // The two calls cross their stripes into a paving grid, kept 4 inside the block.
    AddStripes(ground, land.adjusted(4, 4, -4, -4), 9, 0.6, Palette::kPlaza.darker(106), true);
    AddStripes(ground, land.adjusted(4, 4, -4, -4), 9, 0.6, Palette::kPlaza.darker(106), false);
    // The wall colour is drawn before the fit is tested, so a tower that is left out still uses up
    // that draw.
    auto tower = [&](QRectF footprint, double height, double lowest) {
        BuildingSpec building;
        building.footprint = footprint;
        building.wallHeight = height;
        building.wall = Pick(kTowerWalls, random);
        building.roofColour = kFlatRoof.darker(104);
        building.window = kTowerWindow;
        building.floorHeight = 4;
        building.rooftopBox = true;
        if (FitByHeight(building, lowest, check)) {
            Place(building, check, scenery);
        }
    };
    // Tried at 70 and then at 2 less each time down to 30, which makes 21 heights. The towers are
    // placed in this order, so later ones must fit round the earlier.
    tower(QRectF(land.left() + random.Range(30, 40), land.top() + 22, random.Range(36, 42),
                 random.Range(30, 36)),
          70, 30);
    tower(QRectF(land.right() - random.Range(70, 80), land.top() + 14, random.Range(30, 36),
                 random.Range(26, 30)),
          46, 20);
    tower(QRectF(land.left() + random.Range(30, 40), land.bottom() - 46, land.width() * 0.45, 22),
          18, 8);
    PlantTrees(land, 24, 3.5, 4.5, random, check, scenery);
}

void LayOutPark(const QRectF& land, CRandomStream& random, CLandCheck& check,
                std::vector<GroundPatch>& ground, CScenery& scenery) {
    const QRectF loop = land.adjusted(12, 12, -12, -12);
    const CornerRadii round{16, 16, 16, 16};
    const QPolygonF outer = RoundedBox(loop.left(), loop.top(), loop.right(), loop.bottom(), round);
    // Set in by 3.5 with smaller corner radii, so the path between the outlines keeps nearly the
    // same width round the bends.
    const QPolygonF inner = RoundedBox(loop.left() + 3.5, loop.top() + 3.5, loop.right() - 3.5,
                                       loop.bottom() - 3.5, {13, 13, 13, 13});
    const QPointF c = land.center();
    const QPolygonF across = Band({land.left(), c.y()}, {land.right(), c.y()}, 1.8);
    const QPolygonF along = Band({c.x(), land.top()}, {c.x(), land.bottom()}, 1.8);
    ground.push_back({outer, Palette::kPath});
    // Covers all but the rim of `outer`, which is what remains visible as the loop path.
    ground.push_back({inner, Palette::kPark});
    ground.push_back({across, Palette::kPath});
    ground.push_back({along, Palette::kPath});
    const QPolygonF basin = Ellipse(c, 10, 10);
    ground.push_back({basin, QColor(200, 196, 186)});
    // Smaller than the basin, so a stone rim 2.5 wide shows around the water.
    ground.push_back({Ellipse(c, 7.5, 7.5), Palette::kWater});
    ground.push_back({Ellipse(c, 2.5, 2.5), Palette::kWaterLight});
    // A pond in one quarter of the park.
    const double su = random.Chance(0.5) ? 1 : -1;
    const double sv = random.Chance(0.5) ? 1 : -1;
    // The two signs choose the quarter, and the pond's centre lies midway between the park's
    // centre and the loop. With a loop 160 wide it is 40 out and reaches 31 each way, leaving 9
    // free on both sides.
    const QPointF pondAt = c + QPointF(su * loop.width() / 4, sv * loop.height() / 4);
    const QPolygonF pond = Ellipse(pondAt, loop.width() / 4 - 9, loop.height() / 4 - 8);
    ground.push_back(
        {Ellipse(pondAt, loop.width() / 4 - 7, loop.height() / 4 - 6), Palette::kShore});
    ground.push_back({pond, Palette::kWater});
    ground.push_back({Ellipse(pondAt + QPointF(-3, 2), 5, 1.2), Palette::kWaterLight});
    // Flower beds around the fountain.
    static const QColor kFlowers[] = {
        {214, 70, 84}, {238, 196, 64}, {226, 120, 170}, {246, 240, 226}};
    for (int k = 0; k < 4; ++k) {
        // k runs through the four sign pairs: 0 is (18, 12), 1 is (-18, 12), 2 is (18, -12) and 3
        // is (-18, -12).
        const QPointF at = c + QPointF(k % 2 == 0 ? 18 : -18, k < 2 ? 12 : -12);
        ground.push_back({Ellipse(at, 6, 4.2, 20), QColor(112, 150, 82)});
        for (int i = 0; i < 10; ++i) {
            const QPointF dot = at + QPointF(random.Range(-4.2, 4.2), random.Range(-2.8, 2.8));
            // Adding k starts each bed on a different colour; bed 2 begins with the third.
            ground.push_back({Ellipse(dot, 0.9, 0.9, 8), kFlowers[(k + i) % 4]});
        }
        check.KeepOff(Ellipse(at, 8, 6));
    }
    // The ring is passed instead of `outer`, so that the grass inside the loop stays open to
    // trees.
    check.KeepOff(Ring(outer, inner));
    for (const QPolygonF& area : {across, along, basin}) {
        check.KeepOff(Grown(area, 2));
    }
    // Reaches 2 beyond the shore and 4 beyond the water, so trees stand back from the bank.
    check.KeepOff(Ellipse(pondAt, loop.width() / 4 - 5, loop.height() / 4 - 4));
    PlantTrees(land, 140, 4, 7, random, check, scenery);
}

void LayOutLake(const QRectF& land, CRandomStream& random, CLandCheck& check,
                std::vector<GroundPatch>& ground, CScenery& scenery) {
    const QPointF c = land.center();
    // Drawn once, outside `blob`, so that water, shore and keep-off area share one outline and
    // stay nested.
    const double phase1 = random.Range(0, 6.28);
    const double phase2 = random.Range(0, 6.28);
    auto blob = [&](double grow) {
        QPolygonF shape;
        for (int i = 0; i < 64; ++i) {
            const double a = 2 * std::numbers::pi * i / 64;
            // The two waves add at most 0.12 either way. On a block 160 wide, the factor of 64
            // gives horizontal half-axes between about 56.3 and 71.7, inside the block's 80.
            const double wobble =
                1 + 0.07 * std::sin(3 * a + phase1) + 0.05 * std::sin(5 * a + phase2);
            // `grow` is added outside the wobble, so it widens the outline by the same radial step
            // in bays and bulges alike.
            shape << c + QPointF(
                             (land.width() / 2 - 16) * wobble * std::cos(a) + grow * std::cos(a),
                             (land.height() / 2 - 16) * wobble * std::sin(a) + grow * std::sin(a));
        }
        return shape;
    };
    const QPolygonF water = blob(0);
    ground.push_back({blob(4), Palette::kShore});
    ground.push_back({water, Palette::kWater});
    for (int i = 0; i < 9; ++i) {
        const QPointF at = c + QPointF(random.Range(-0.3, 0.3) * land.width(),
                                       random.Range(-0.25, 0.25) * land.height());
        ground.push_back({Ellipse(at, random.Range(3, 7), 0.7, 12), Palette::kWaterLight});
    }
    // A jetty from the southern shore.
    const QRectF jetty(c.x() + land.width() * 0.12, land.top() + 10, 5, 24);
    ground.push_back({Box(jetty), QColor(156, 122, 86)});
    // Boards lie across the jetty every 2.4, from 2 to 23.6 along its length of 24, which makes
    // ten.
    for (double v = jetty.top() + 2; v < jetty.bottom(); v += 2.4) {
        ground.push_back({Box(QRectF(jetty.left(), v, jetty.width(), 0.5)), QColor(120, 92, 64)});
    }
    for (QPointF duck : {c + QPointF(-22, 8), c + QPointF(-18, 11), c + QPointF(30, -12)}) {
        ground.push_back({Ellipse(duck, 1.6, 1.1, 10), QColor(250, 250, 246)});
    }
    // Must come before planting; it reaches 2 past the shore, which was grown by 4.
    check.KeepOff(blob(6));
    PlantTrees(land, 90, 4, 7, random, check, scenery);
}

} // namespace velmora::paint
