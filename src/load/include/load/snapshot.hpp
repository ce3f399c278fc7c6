#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "sim/world.hpp"

namespace velmora {

// A snapshot is a running simulation saved as JSON: the world folder it was
// loaded from, the step number, the light counter, the random generator's
// state, every junction's phase and counters, and every car with all its
// fields and its log ring. The pictures and the road graph are not in it:
// they come from the world folder, which must still hold the same graph.
inline constexpr const char* kSnapshotFormat = "velmora-snapshot";
inline constexpr int kSnapshotVersion = 1;

// The snapshot of `world` as text. A world built in memory has no folder to
// come back to and raises std::runtime_error.
std::string SnapshotText(const CWorld& world);

// Whether `bytes` hold a snapshot of any version: a JSON object naming the
// snapshot format. Used before writing over a file.
bool IsSnapshotText(std::string_view bytes);

// Restores the snapshot file at `path` into `world`, a freshly constructed
// world: loads the world folder that the snapshot names (a relative folder is
// taken from the snapshot's own folder), then checks every field with the
// loader's rules and against that world before putting the simulation back.
// Anything else raises a FileError naming `path` and what is wrong; the world
// is then to be discarded. The file is only read.
void RestoreSnapshot(CWorld& world, const std::filesystem::path& path);

enum class WorldFileKind { Snapshot, WorldList };

// What the window's Open does with a file, into a freshly constructed world:
// a snapshot (a file beginning with "{") is restored; any other file is read
// as a world's list file, and the world of its folder is loaded. Errors are
// FileErrors that name the file as the user gave it.
WorldFileKind OpenWorldFile(CWorld& world, const std::filesystem::path& path);

} // namespace velmora
