#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "sim/world.hpp"

namespace velmora {

// The car model whose sprites a world holds.
inline constexpr const char* kCarModel = "Car1";

// One car sprite file and its slot in CWorld::m_carSprites:
// 9 × heading + 3 × pose + lamp.
struct CarSpriteFile {
    std::string name;
    int slot;
};

// The 28 files of car model `model` in load order ("Car1 sn.bmp" first). The
// pose "r" with lamp "ll" and pose "l" with lamp "rr" have no file, so slots
// 9h+5 and 9h+7 stay empty.
std::vector<CarSpriteFile> CarSpriteFiles(const std::string& model);

// Loads the car sprites of `model` from `directory` into their slots.
void LoadCarSprites(CWorld& world, const std::filesystem::path& directory,
                    const std::string& model);

} // namespace velmora
