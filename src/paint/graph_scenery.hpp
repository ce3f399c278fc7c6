#pragma once

#include <QPolygonF>
#include <QRectF>
#include <vector>

#include "area_set.hpp"
#include "graph_blocks.hpp"
#include "ground_patch.hpp"
#include "random_stream.hpp"
#include "road_clearance.hpp"
#include "scenery.hpp"

namespace velmora::paint {

// The scenery that the painter builds for a city given without buildings.
// Each block gets its ground and, by its place in the city, towers (the
// blocks nearest the middle), flats, houses or a park: buildings stand in
// rows along its streets, turned to face them, trees fill the rest. Nothing
// covers a road or the areas in `keepOff`.
void LayOutGraphBlocks(const std::vector<GraphBlock>& blocks, const CRoadClearance& roads,
                       const CAreaSet& keepOff, CRandomStream& random,
                       std::vector<GroundPatch>& ground, CScenery& scenery);

// The land outside the blocks within `bounds` (world coordinates): fields,
// woods and orchards away from the town, meadow near it, lone trees.
void LayOutGraphCountryside(const QRectF& bounds, const std::vector<GraphBlock>& blocks,
                            const CRoadClearance& roads, const CAreaSet& keepOff,
                            CRandomStream& random, std::vector<GroundPatch>& ground,
                            CScenery& scenery);

} // namespace velmora::paint
