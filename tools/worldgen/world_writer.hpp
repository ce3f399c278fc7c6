#pragma once

#include <filesystem>

#include "worldgen/options.hpp"

namespace velmora::worldgen {

// Writes the world that `options` ask for into `directory` (created if
// missing): the grid city, painted by the lattice painter or graph-only, or
// the road graph of --roads painted by the painter of any graph. The files
// replace those of `directory` only once all are written; a failure leaves
// the folder as it was.
void WriteWorld(const GeneratorOptions& options, const std::filesystem::path& directory);

} // namespace velmora::worldgen
