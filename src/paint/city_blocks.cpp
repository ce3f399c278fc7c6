/*
 * Finds the blocks of land between the city's junctions, gives each a use and lays out its ground,
 * buildings and trees. PlanBlocks has to gather all blocks before AssignUses can rank them by
 * distance from the middle. LayOutBlock then takes one block, adds pavement corners, land and
 * hedges, and passes a land check with the corners already kept clear to the layout for its use.
 * Sides are numbered North, East, South, West throughout, matching the headings, and one random
 * stream drives the choices, so the order of calls affects the result.
 */
#include "city_blocks.hpp"

#include <algorithm>
#include <cmath>

#include "block_layouts.hpp"
#include "land_check.hpp"
#include "paint/ground.hpp"
#include "paint/lattice_road_painter.hpp"
#include "paint/palette.hpp"
#include "shapes.hpp"
#include "sim/directions.hpp"

namespace velmora::paint {

namespace {

constexpr double kOpenSideInset = 5;
constexpr double kCornerRadius = 20;

// A road exists where junction a's neighbour towards `heading` is b. The -1 tests come first
// because a is used as an index.
bool Linked(const CityPlan& plan, int a, int b, int heading) {
    return a != -1 && b != -1 && plan.junctions[a].next[heading] == b;
}

// Corners in RoundedBox order (North-East, South-East, South-West,
// North-West) and the two sides that meet at each.
constexpr int kCornerSides[4][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};

// A corner is paved when roads run along both sides that meet there; one road alone does not
// count.
bool PavedCorner(const CityBlock& block, int k) {
    return block.roads[kCornerSides[k][0]] && block.roads[kCornerSides[k][1]];
}

QColor GroundColour(BlockUse use) {
    switch (use) {
    case BlockUse::Downtown:
        return Palette::kPlaza;
    case BlockUse::Park:
    case BlockUse::Lake:
        return Palette::kPark;
    default:
        return Palette::kLawn;
    }
}

void AssignUses(std::vector<CityBlock>& blocks, QPointF middle, CRandomStream& random) {
    std::vector<std::size_t> order(blocks.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    auto distance = [&](std::size_t i) {
        const QPointF d = blocks[i].cell.center() - middle;
        return std::hypot(d.x(), d.y());
    };
    // The stable sort keeps blocks at equal distance in row order, so the same plan and stream
    // give the same city.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return distance(a) < distance(b); });
    // With 24 blocks, the 4 nearest the middle become downtown and 20 are outer. Of those, 24 / 8
    // = 3 turn into parks and 24 / 12 = 2 into lakes. The minimum of 1 gives even a tiny city a
    // downtown.
    const std::size_t downtown = std::max<std::size_t>(1, blocks.size() / 6);
    for (std::size_t i = 0; i < order.size(); ++i) {
        blocks[order[i]].use = i < downtown          ? BlockUse::Downtown
                               : random.Chance(0.45) ? BlockUse::Apartments
                                                     : BlockUse::Houses;
    }
    // Green among the homes, away from the middle: shuffle the outer blocks.
    std::vector<std::size_t> outer(order.begin() + std::min(downtown, order.size()), order.end());
    // A Fisher-Yates shuffle: each step swaps the last unsettled entry with one drawn from those
    // up to and including it.
    for (std::size_t i = outer.size(); i > 1; --i) {
        std::swap(outer[i - 1], outer[random.Below(static_cast<int>(i))]);
    }
    // Small cities keep their homes: four blocks leave three outer ones, enough for a park but not
    // for a lake, which needs five.
    const std::size_t parks = outer.size() >= 3 ? std::max<std::size_t>(1, blocks.size() / 8) : 0;
    const std::size_t lakes = outer.size() >= 5 ? std::max<std::size_t>(1, blocks.size() / 12) : 0;
    // Parks take the front of the shuffled list and lakes the entries after them, replacing the
    // homes assigned above.
    for (std::size_t i = 0; i < outer.size() && i < parks + lakes; ++i) {
        blocks[outer[i]].use = i < parks ? BlockUse::Park : BlockUse::Lake;
    }
}

} // namespace

std::vector<CityBlock> PlanBlocks(const CityPlan& plan, CRandomStream& random) {
    std::vector<CityBlock> blocks;
    for (int r = 0; r + 1 < plan.grid.rows; ++r) {
        for (int c = 0; c + 1 < plan.grid.columns; ++c) {
            const int nw = plan.JunctionAt(c, r);
            const int ne = plan.JunctionAt(c + 1, r);
            const int sw = plan.JunctionAt(c, r + 1);
            const int se = plan.JunctionAt(c + 1, r + 1);
            if (nw == -1 || ne == -1 || sw == -1 || se == -1) {
                continue;
            }
            CityBlock block;
            // The South-West junction is the rectangle's origin, because its top() is the South
            // side.
            const QPointF south = plan.World(c, r + 1);
            block.cell = QRectF(south, QSizeF(CGround::kEastStep, CGround::kNorthStep));
            block.roads = {
                Linked(plan, nw, ne, Heading::East), Linked(plan, ne, se, Heading::South),
                Linked(plan, sw, se, Heading::East), Linked(plan, nw, sw, Heading::South)};
            auto inset = [&](int side) {
                return block.roads[side] ? RoadMeasure::kPavement : kOpenSideInset;
            };
            // QRectF::adjusted takes left, top, right, bottom, which here are West, South, East,
            // North: hence sides 3, 2, 1, 0.
            block.inner = block.cell.adjusted(inset(3), inset(2), -inset(1), -inset(0));
            blocks.push_back(block);
        }
    }
    // The midpoint between the South-West and North-East corners of the whole grid, whether or not
    // junctions stand there.
    const QPointF middle =
        (plan.World(0, plan.grid.rows - 1) + plan.World(plan.grid.columns - 1, 0)) / 2;
    AssignUses(blocks, middle, random);
    return blocks;
}

void LayOutBlock(const CityBlock& block, CRandomStream& random, std::vector<GroundPatch>& ground,
                 CScenery& scenery) {
    const QRectF& cell = block.cell;
    const QRectF& in = block.inner;
    // Pavement fills the rounded corners of blocks that two roads meet at.
    const QPointF cellCorner[4] = {cell.bottomRight(), cell.topRight(), cell.topLeft(),
                                   cell.bottomLeft()};
    const QPointF inward[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    CornerRadii radii{};
    for (int k = 0; k < 4; ++k) {
        radii[k] = PavedCorner(block, k) ? kCornerRadius : 3;
        if (PavedCorner(block, k)) {
            // The land's corner lies kPavement in from the junction on both axes and its curve
            // ends kCornerRadius further on. The extra 2 tucks the pavement under the land, which
            // is added later, so no gap shows at the ends of the curve.
            const QPointF far =
                cellCorner[k] + (RoadMeasure::kPavement + kCornerRadius + 2) * inward[k];
            ground.push_back(
                {QPolygonF(QRectF(cellCorner[k], far).normalized()), Palette::kPavement});
        }
    }
    const QPolygonF land = RoundedBox(in.left(), in.top(), in.right(), in.bottom(), radii);
    ground.push_back({land, GroundColour(block.use)});
    // A hedge closes the sides that face open country.
    for (int side = 0; side < 4; ++side) {
        if (!block.roads[side]) {
            const QPointF out = HeadingVector(side);
            const QPointF middle =
                in.center() + QPointF(out.x() * in.width() / 2, out.y() * in.height() / 2);
            // Sides 0 and 2 run East-West, so they take the width. Subtracting 3 from the half
            // length stops the hedge 3 short of both ends.
            const double half = (side % 2 == 0 ? in.width() : in.height()) / 2 - 3;
            const QPointF along = RightOf(out);
            ground.push_back({SideBand(middle - half * along, along, 0, 2 * half, -0.5, 2.5),
                              QColor(92, 128, 70)});
        }
    }

    CLandCheck check(in.adjusted(1.5, 1.5, -1.5, -1.5));
    // The corners have to be registered before the layout runs, since the layouts get the land
    // through this check.
    for (int k = 0; k < 4; ++k) {
        if (PavedCorner(block, k)) {
            check.KeepClear(cellCorner[k] + 25 * inward[k], 22);
        }
    }
    switch (block.use) {
    case BlockUse::Downtown:
        LayOutDowntown(block.inner, random, check, ground, scenery);
        break;
    case BlockUse::Apartments:
        LayOutApartments(block.inner, random, check, ground, scenery);
        break;
    case BlockUse::Houses:
        LayOutHouses(block.inner, random, check, ground, scenery);
        break;
    case BlockUse::Park:
        LayOutPark(block.inner, random, check, ground, scenery);
        break;
    case BlockUse::Lake:
        LayOutLake(block.inner, random, check, ground, scenery);
        break;
    }
}

} // namespace velmora::paint
