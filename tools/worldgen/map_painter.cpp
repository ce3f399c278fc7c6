/*
 * Paints the map of a planned city from back to front. Blocks, patches and scenery are first laid
 * out as data, and only then drawn over the speckled meadow. The seed reaches the layout through
 * three forked random streams.
 */
#include "worldgen/map_painter.hpp"

#include <QPainter>

#include "worldgen/city_blocks.hpp"
#include "worldgen/countryside.hpp"
#include "worldgen/ground.hpp"
#include "worldgen/ground_patch.hpp"
#include "worldgen/palette.hpp"
#include "worldgen/random_stream.hpp"
#include "worldgen/road_network.hpp"
#include "worldgen/road_painter.hpp"
#include "worldgen/scenery.hpp"

namespace velmora::worldgen {

QImage PaintMap(const CityPlan& plan, uint64_t seed) {
    QImage map(plan.grid.MapWidth(), plan.grid.MapHeight(), QImage::Format_RGB32);
    map.fill(Palette::kMeadow);
    CRandomStream random(seed);
    CRandomStream speckles = random.Fork(1);
    CRandomStream town = random.Fork(2);
    CRandomStream country = random.Fork(3);
    SpeckleMeadow(map, speckles);

    const CGround ground(plan.Origin());
    const RoadNetwork roads = NetworkOf(plan);
    // The town stream goes to the planning of the blocks and later to each block's layout, so
    // changing the order of these calls can change the picture that a seed gives.
    const std::vector<CityBlock> blocks = PlanBlocks(plan, town);
    std::vector<GroundPatch> patches;
    CScenery scenery;
    LayOutCountryside(map.size(), ground, roads, blocks, country, patches, scenery);
    for (const CityBlock& block : blocks) {
        LayOutBlock(block, town, patches, scenery);
    }

    QPainter painter(&map);
    painter.setRenderHint(QPainter::Antialiasing);
    // Later layers cover earlier ones: roads lie over the ground, buildings and trees over both.
    PaintGround(painter, ground, patches);
    PaintRoads(painter, ground, roads);
    scenery.Paint(painter, ground);
    return map;
}

} // namespace velmora::worldgen
