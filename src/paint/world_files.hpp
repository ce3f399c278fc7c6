#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace velmora::paint {

// What the renderer draws over the map at each junction.
enum class JunctionPictures {
    // The lattice's own plates, painted for its four arm directions: they
    // match a map painted by the lattice painter pixel for pixel.
    Lattice,
    // Nothing: the map (or the renderer's road layer) already shows the
    // plate, fitted to the junction's real arms, which a picture drawn for
    // the lattice's headings would contradict.
    Transparent,
};

using FileWriter = std::function<void(const std::filesystem::path&)>;

// Writes a whole world into `directory` through a staged folder: World.txt,
// the road graph "Roads.txt" holding `roadGraph`, the map "Map.bmp" written by
// `writeMap`, the 12 junction sprites and the 28 car sprites under the names
// the loader reads, and whatever `moreFiles` writes into the folder it is
// given. Nothing in `directory` changes unless all are written.
void WriteWorldFiles(const std::filesystem::path& directory, const std::string& roadGraph,
                     const FileWriter& writeMap, JunctionPictures pictures,
                     const FileWriter& moreFiles = {});

} // namespace velmora::paint
