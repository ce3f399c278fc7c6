#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "sim/simulation.hpp"
#include "sim/world.hpp"

namespace velmora {

// A snapshot is a running simulation saved as JSON: the world folder it was
// loaded from, the step number, the light counter, the random generator's
// state, every junction's phase and counters, the lights' controllers, every
// car with all its fields and its log ring, and the cars that the run has
// still to spawn. The
// pictures and the road graph are not in it: they come from the world folder,
// which must still hold the same graph.
inline constexpr const char* kSnapshotFormat = "velmora-snapshot";
// Version 2 added "pendingSpawn", version 3 the cars' ids ("id" in every car
// and "nextCarId"). A snapshot is written as the oldest version that holds
// it: 1 without cars to spawn and with ids that go without saying (each car's
// number, as when no car has left), 2 with cars to spawn, 3 with ids of their
// own; an older reader refuses what it would lose. Without "pendingSpawn" a
// snapshot has no cars to spawn; without ids its cars take their numbers.
// Version 4 added "signals", the controllers of the lights that do not cycle,
// with their clocks; it is written only when some light does not cycle, and
// without it every light cycles.
inline constexpr int kSnapshotVersion = 4;

// What a snapshot holds beside the world: the run's cars still to be spawned.
struct SnapshotSession {
    int pendingSpawn = 0;
};

// The snapshot of `world`, with `pendingSpawn` cars still to be spawned, as
// text. It names the world's own folder and list file, or, when
// `worldFolder` is given, that folder (as given, relative to the snapshot's
// own folder when relative) with its "World.txt": one that holds the world's
// road graph as it stands, for a city whose roads are not its folder's. A
// world built in memory, without `worldFolder`, has no folder to come back
// to and raises std::runtime_error.
std::string SnapshotText(const CWorld& world, int pendingSpawn = 0,
                         const std::filesystem::path& worldFolder = {});
// The snapshot of a simulation, its cars still to be spawned among it.
std::string SnapshotText(const CSimulation& simulation,
                         const std::filesystem::path& worldFolder = {});

// Whether `bytes` hold a snapshot of any version: a JSON object naming the
// snapshot format. Used before writing over a file.
bool IsSnapshotText(std::string_view bytes);

// Restores the snapshot file at `path` into `world`, a freshly constructed
// world: reads the file in one pass, loads the world folder that it names (a
// relative folder is taken from the snapshot's own folder), then checks every
// field with the loader's rules, against that world and with
// CWorld::Validate() before putting the simulation back. Anything else raises
// a FileError naming `path` and what is wrong, and the car, junction and field
// where it is; the world is then to be discarded. The file is only read.
SnapshotSession RestoreSnapshot(CWorld& world, const std::filesystem::path& path);
// The same into a simulation, which also takes the cars still to be spawned;
// on failure the simulation is as it was.
void RestoreSnapshot(CSimulation& simulation, const std::filesystem::path& path);

enum class WorldFileKind { Snapshot, WorldList };

// What the window's Open does with a file: a snapshot (a file beginning with
// "{") is restored; any other file is read as a world's list file, and the
// world of its folder is loaded. Errors are FileErrors that name the file as
// the user gave it; the simulation is then as it was.
WorldFileKind OpenWorldFile(CSimulation& simulation, const std::filesystem::path& path);

} // namespace velmora
