#pragma once

#include <QRectF>
#include <vector>

#include "ground_patch.hpp"
#include "land_check.hpp"
#include "random_stream.hpp"
#include "scenery.hpp"

namespace velmora::paint {

// What stands on a city block of each use. `land` is the block inside its
// pavements (world coordinates); every building and tree goes through
// `check`, so nothing leaves the block or covers a signal head's corner.

void LayOutHouses(const QRectF& land, CRandomStream& random, CLandCheck& check,
                  std::vector<GroundPatch>& ground, CScenery& scenery);
void LayOutApartments(const QRectF& land, CRandomStream& random, CLandCheck& check,
                      std::vector<GroundPatch>& ground, CScenery& scenery);
void LayOutDowntown(const QRectF& land, CRandomStream& random, CLandCheck& check,
                    std::vector<GroundPatch>& ground, CScenery& scenery);
void LayOutPark(const QRectF& land, CRandomStream& random, CLandCheck& check,
                std::vector<GroundPatch>& ground, CScenery& scenery);
void LayOutLake(const QRectF& land, CRandomStream& random, CLandCheck& check,
                std::vector<GroundPatch>& ground, CScenery& scenery);

// A tree of the city's kinds, with leaves of a random shade.
TreeSpec CityTree(QPointF at, double crown, CRandomStream& random);
// Tries `attempts` random spots in `area` for trees of crown `crown0` to
// `crown1`, keeping those that fit.
void PlantTrees(const QRectF& area, int attempts, double crown0, double crown1,
                CRandomStream& random, CLandCheck& check, CScenery& scenery);

} // namespace velmora::paint
