#pragma once

#include <array>
#include <filesystem>

#include "sim/picture.hpp"
#include "sim/world.hpp"

namespace velmora {

// One junction sprite file and the slot it fills: a table of CWorld indexed by
// JunctionKind.
struct JunctionSpriteFile {
    const char* name;
    std::array<Picture, 5> CWorld::*table;
    int kind;
};

// The twelve files in load order. Only kinds 0, 2 and 3 have pictures; the
// tables' slots 1 and 4 stay empty.
const std::array<JunctionSpriteFile, 12>& JunctionSpriteFiles();

// Loads the twelve junction sprites from `directory` into their slots.
void LoadJunctionSprites(CWorld& world, const std::filesystem::path& directory);

} // namespace velmora
