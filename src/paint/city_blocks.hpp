#pragma once

#include <QRectF>
#include <array>
#include <vector>

#include "ground_patch.hpp"
#include "paint/city_plan.hpp"
#include "random_stream.hpp"
#include "scenery.hpp"

namespace velmora::paint {

enum class BlockUse { Downtown, Apartments, Houses, Park, Lake };

// The land between four junctions of the grid, in world coordinates.
struct CityBlock {
    QRectF cell;                 // from junction centre to junction centre; top() is South
    std::array<bool, 4> roads{}; // a road along its North, East, South, West side
    QRectF inner;                // the land inside the pavements
    BlockUse use = BlockUse::Houses;
};

// The blocks of `plan` (every grid cell whose four corners are junctions),
// each given a use: the middle of the city is downtown, with parks and a lake
// among the homes.
std::vector<CityBlock> PlanBlocks(const CityPlan& plan, CRandomStream& random);

// Lays out one block: its ground (pavement corners, lawns, plazas, paths,
// water) and its buildings and trees.
void LayOutBlock(const CityBlock& block, CRandomStream& random, std::vector<GroundPatch>& ground,
                 CScenery& scenery);

} // namespace velmora::paint
