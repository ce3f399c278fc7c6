#pragma once

#include <filesystem>

#include "paint/world_folder.hpp"
#include "sim/simulation.hpp"
#include "sim/world.hpp"

namespace velmora::paint {

// Writes the road graph of `world` as it stands (an edited or a new city) as
// a world folder, through WriteWorldFolder: junctions labelled by number in
// the world's order, so that the folder loads back as the same graph, the
// map painted afresh for it (or a plain tile for MapPicture::GraphOnly).
// The lights' controllers go to Signals.json when some light does not cycle.
// Cars are not written: a snapshot keeps them. Throws std::invalid_argument
// when the world has no junction or its map would be too large for a picture
// file, and std::runtime_error naming the file when writing fails; either
// way `directory` is left as it was.
void SaveCity(const CWorld& world, const std::filesystem::path& directory, MapPicture map);

// The world folder that keeps the roads of a snapshot's own city beside the
// snapshot: "town.city" for "town.velmora".
std::filesystem::path CityFolderBeside(const std::filesystem::path& snapshot);

// The snapshot, to be written at `snapshot`, of a simulation whose roads are
// its own (edited, or drawn in a new city), which its world folder (when it
// has one) does not hold: first saves the city as it stands into
// CityFolderBeside(snapshot), with the default map, and the snapshot names
// that folder relative to itself, so that the two open together wherever
// they are moved. Throws as SaveCity does, and std::runtime_error when that
// folder's name is taken by something that is not a world folder (left as
// it was).
std::string SnapshotWithCity(const CSimulation& simulation, const std::filesystem::path& snapshot);

// The map a saved city gets by default: painted while its picture stays
// within kMaxPaintedPixels, plain (roads drawn where the view is) beyond.
inline constexpr long long kMaxPaintedPixels = 64LL * 1024 * 1024;
MapPicture DefaultMapPicture(const CWorld& world);

} // namespace velmora::paint
