#pragma once

#include <filesystem>

namespace velmora::worldgen {

// Writes the window's art into `directory` (created if missing):
// "toolbar-131.bmp", "cursor-132.png" (remove car, minus), "cursor-133.png"
// (car info, question mark), "cursor-134.png" (add car, plus) and
// "icon-128.png".
void WriteArt(const std::filesystem::path& directory);

// Writes the program's icon for the desktop's icon theme: for each of the
// usual sizes, "SIZExSIZE/apps/velmora.png" in `directory`.
void WriteIcons(const std::filesystem::path& directory);

} // namespace velmora::worldgen
