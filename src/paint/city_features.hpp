#pragma once

#include <QPolygonF>
#include <vector>

#include "ground_patch.hpp"
#include "paint/city_description.hpp"
#include "random_stream.hpp"
#include "road_clearance.hpp"
#include "scenery.hpp"

namespace velmora::paint {

// What a description brings beyond its roads: real ground areas and real
// buildings, on the ground of the map (world coordinates).

// Throws std::invalid_argument naming the first building or area with fewer
// than three corners, or a building with a negative height.
void CheckFeatures(const CityDescription& city);

// An outline on the map as a counter-clockwise polygon on the ground.
QPolygonF GroundOutline(const std::vector<MapPointF>& outline);

// The ground areas, in the order given, their holes left open: water within
// a rim of shore, parks and woods with their trees (off the water and the
// buildings), fields in rows.
void LayOutAreas(const CityDescription& city, const CRoadClearance& roads, CRandomStream& random,
                 std::vector<GroundPatch>& ground, CScenery& scenery);
// The areas that no generated building, tree or ground may cover: the real
// ground is what the map shows there.
std::vector<QPolygonF> AreasToKeepOff(const CityDescription& city);

// Every building of `city` that keeps off the roads' pavements as a block of
// its height with a flat roof, its colours varied by `random`: one that a
// street crosses on the map (drawn wider than a real one) is left out.
void AddFootprints(const CityDescription& city, const CRoadClearance& roads, CRandomStream& random,
                   CScenery& scenery);
// Whether a given building's footprint on the ground keeps off the roads'
// pavements, as AddFootprints requires.
bool KeepsOffStreets(const QPolygonF& footprint, const CRoadClearance& roads);

} // namespace velmora::paint
