/*
 * Paints the map picture of a lattice city from its plan and a seed. Blocks and countryside are
 * first laid out as ground patches and scenery; then one painter draws patches, roads and scenery
 * in that order, each over the one before.
 */
#include "paint/lattice_map.hpp"

#include <QPainter>

#include "city_blocks.hpp"
#include "countryside.hpp"
#include "ground_patch.hpp"
#include "paint/ground.hpp"
#include "paint/lattice_road_painter.hpp"
#include "paint/lattice_roads.hpp"
#include "paint/palette.hpp"
#include "random_stream.hpp"
#include "scenery.hpp"

namespace velmora::paint {

QImage PaintLatticeMap(const CityPlan& plan, uint64_t seed) {
    QImage map(plan.grid.MapWidth(), plan.grid.MapHeight(), QImage::Format_RGB32);
    map.fill(Palette::kMeadow);
    CRandomStream random(seed);
    CRandomStream speckles = random.Fork(1);
    CRandomStream town = random.Fork(2);
    CRandomStream country = random.Fork(3);
    SpeckleMeadow(map, speckles);

    const CGround ground(plan.Origin());
    const RoadNetwork roads = NetworkOf(plan);
    const std::vector<CityBlock> blocks = PlanBlocks(plan, town);
    std::vector<GroundPatch> patches;
    CScenery scenery;
    // The countryside is laid out around the finished roads and blocks, so both must be planned
    // before this call.
    LayOutCountryside(map.size(), ground, roads, blocks, country, patches, scenery);
    for (const CityBlock& block : blocks) {
        LayOutBlock(block, town, patches, scenery);
    }

    QPainter painter(&map);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintGround(painter, ground, patches);
    PaintRoads(painter, ground, roads);
    scenery.Paint(painter, ground);
    return map;
}

} // namespace velmora::paint
