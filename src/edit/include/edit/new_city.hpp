#pragma once

#include "edit/lattice.hpp"
#include "sim/world.hpp"

namespace velmora::edit {

// The sides a new city may have, in grid points.
inline constexpr int kMinNewCitySide = 2;
inline constexpr int kMaxNewCitySide = 200;

// The lattice of a new city of `columns` × `rows` grid points (clamped to
// kMinNewCitySide..kMaxNewCitySide), laid out as the generator lays out a
// city of that size.
Lattice NewCityLattice(int columns, int rows);

// Fills an empty `world` as a new city: no junctions, no cars,
// a small tile of plain ground for a map (the renderer paints the roads
// tile by tile, as for a graph-only city), transparent junction plates, and
// the light and car sprites of `spritesFrom` (the city open before).
void FillNewCity(CWorld& world, const CWorld& spritesFrom);

} // namespace velmora::edit
