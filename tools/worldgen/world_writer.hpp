#pragma once

#include <filesystem>

#include "worldgen/options.hpp"

namespace velmora::worldgen {

// Writes a complete world into `directory` (created if missing): "World.txt",
// the map picture "Map.bmp", the road graph "Roads.txt", the 12 junction
// sprites and the 28 car sprites. The files replace those of `directory` only
// once all are written; a failure leaves the folder as it was.
void WriteWorld(const GeneratorOptions& options, const std::filesystem::path& directory);

// Writes the 12 junction sprites and the 28 car sprites into `directory`,
// under the names the loader reads them by: for worlds made elsewhere.
void WriteSprites(const std::filesystem::path& directory);

} // namespace velmora::worldgen
