#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "sim/world.hpp"

namespace velmora {

// Loads a whole world from the list file `listName` in `directory`: its first
// line names the map picture, its second the road-graph file, both resolved in
// `directory` like every sprite file. In this order: the map picture, the
// twelve junction sprites, the road graph (parsed, then checked), the 28 sprites
// of car model "Car1", the lights' controllers from "Signals.json" when the
// folder has one, and last the initial fleet; a loaded world records its
// folder and list file, so that a saved simulation can name them. The first
// fault stops the load with a FileError; the world is then only partly filled
// and is meant to be discarded.
void LoadWorld(CWorld& world, const std::filesystem::path& directory,
               const std::string& listName = "World.txt");

// LoadWorld for a folder that the user named: errors name each file by its
// path through `directory`, not as the world list refers to it.
void LoadWorldAt(CWorld& world, const std::filesystem::path& directory);

// The map picture `fileName` in `directory` into m_background.
void LoadBackground(CWorld& world, const std::filesystem::path& directory,
                    const std::string& fileName);

// The twelve junction sprites, then the road graph `fileName`: parsed and
// checked before it replaces m_junctions, so the world never holds a graph
// that would send a car off the road.
void LoadJunctions(CWorld& world, const std::filesystem::path& directory,
                   const std::string& fileName);

// The names of the files that LoadWorld reads from `directory`, in the order
// it reads them: the list file, the two files it names, then the sprites.
std::vector<std::string> WorldFileNames(const std::filesystem::path& directory,
                                        const std::string& listName = "World.txt");

} // namespace velmora
