#pragma once

#include <QImage>
#include <vector>

#include "worldgen/city_blocks.hpp"
#include "worldgen/ground.hpp"
#include "worldgen/ground_patch.hpp"
#include "worldgen/random_stream.hpp"
#include "worldgen/road_network.hpp"
#include "worldgen/scenery.hpp"

namespace velmora::worldgen {

// The land around and between the city's blocks: a river south of the city,
// fields, orchards and woods elsewhere, meadow in between. Nothing comes
// nearer to a road than its pavement.
void LayOutCountryside(const QSize& mapSize, const CGround& ground, const RoadNetwork& roads,
                       const std::vector<CityBlock>& blocks, CRandomStream& random,
                       std::vector<GroundPatch>& patches, CScenery& scenery);

// Fine speckles of lighter and darker grass all over the picture.
void SpeckleMeadow(QImage& map, CRandomStream& random);

} // namespace velmora::worldgen
