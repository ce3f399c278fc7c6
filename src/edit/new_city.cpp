/*
 * Makes the starting state of a new city: NewCityLattice gives the points where junctions may go,
 * and FillNewCity gives the world its pictures and an empty junction table. The cars are only
 * reindexed, not removed, so the world must come without any.
 */
#include "edit/new_city.hpp"

#include <algorithm>

namespace velmora::edit {

namespace {

// The map of a new city: a small tile of the painter's plain ground (meadow),
// as a graph-only city's map is.
constexpr int kPlainMapSide = 64;
constexpr uint32_t kMeadow = 0xFF94B070;

// Keeps the size of `like` and sets every pixel to 0, so each junction kind's plate retains its
// dimensions but shows nothing.
Picture Transparent(const Picture& like) {
    Picture picture;
    picture.width = like.width;
    picture.height = like.height;
    picture.pixels.assign(like.pixels.size(), 0);
    return picture;
}

} // namespace

Lattice NewCityLattice(int columns, int rows) {
    GridCity grid;
    // Clamped before LatticeOf reads the grid: 1 × 500 becomes 2 × 200.
    grid.columns = std::clamp(columns, kMinNewCitySide, kMaxNewCitySide);
    grid.rows = std::clamp(rows, kMinNewCitySide, kMaxNewCitySide);
    return LatticeOf(grid);
}

void FillNewCity(CWorld& world, const CWorld& spritesFrom) {
    world.m_background.width = kPlainMapSide;
    world.m_background.height = kPlainMapSide;
    world.m_background.pixels.assign(std::size_t{kPlainMapSide} * kPlainMapSide, kMeadow);
    for (std::size_t kind = 0; kind < world.m_junctionSprites.size(); ++kind) {
        world.m_junctionSprites[kind] = Transparent(spritesFrom.m_junctionSprites[kind]);
    }
    world.m_greenLightSprites = spritesFrom.m_greenLightSprites;
    world.m_redLightSprites = spritesFrom.m_redLightSprites;
    world.m_yellowLightSprites = spritesFrom.m_yellowLightSprites;
    world.m_carSprites = spritesFrom.m_carSprites;
    world.m_junctions.clear();
    world.m_cars.Reindex();
}

} // namespace velmora::edit
