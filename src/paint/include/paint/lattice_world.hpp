#pragma once

#include <cstdint>
#include <filesystem>

#include "paint/city_plan.hpp"

namespace velmora::paint {

// Writes the lattice city `plan` as a world folder (created if missing):
// "World.txt", the map "Map.bmp" painted by the lattice painter with `seed`,
// "Roads.txt", and the lattice's 12 junction sprites and 28 car sprites. The
// files replace those of `directory` only once all are written; a failure
// leaves the folder as it was. Throws std::invalid_argument when the map is
// too large for a picture file.
void WriteLatticeWorld(const CityPlan& plan, uint64_t seed, const std::filesystem::path& directory);

} // namespace velmora::paint
