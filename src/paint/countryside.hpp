#pragma once

#include <QImage>
#include <vector>

#include "city_blocks.hpp"
#include "ground_patch.hpp"
#include "paint/ground.hpp"
#include "paint/lattice_roads.hpp"
#include "random_stream.hpp"
#include "scenery.hpp"

namespace velmora::paint {

// The land around and between the city's blocks: a river south of the city,
// fields, orchards and woods elsewhere, meadow in between. Nothing comes
// nearer to a road than its pavement.
void LayOutCountryside(const QSize& mapSize, const CGround& ground, const RoadNetwork& roads,
                       const std::vector<CityBlock>& blocks, CRandomStream& random,
                       std::vector<GroundPatch>& patches, CScenery& scenery);

// Plots of farmland, each filling `tile` (world coordinates): a field of
// one crop in rows, a round wood, or an orchard of trees in rows.
void Field(const QRectF& tile, CRandomStream& random, std::vector<GroundPatch>& patches);
void Wood(const QRectF& tile, CRandomStream& random, std::vector<GroundPatch>& patches,
          CScenery& scenery);
void Orchard(const QRectF& tile, CRandomStream& random, CScenery& scenery);

// Fine speckles of lighter and darker grass all over the picture.
void SpeckleMeadow(QImage& map, CRandomStream& random);

} // namespace velmora::paint
