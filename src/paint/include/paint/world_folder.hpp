#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "paint/city_description.hpp"

namespace velmora::paint {

enum class MapPicture {
    // The whole city painted into Map.bmp: roads, plates, ground, buildings.
    Painted,
    // A small plain tile of ground instead, for cities too large for one
    // picture: the renderer paints their roads tile by tile where the view is.
    GraphOnly,
};

// Writes `city` as a world folder `directory` (created if missing) that the
// window, the runner and the Python module load: "World.txt", "Roads.txt",
// "Map.bmp" and the 40 sprites the loader's tables name. The files go into a
// temporary folder beside the target first and replace their namesakes only
// once all are written, so a failure leaves `directory` as it was.
//
// The junctions' background sprites are transparent: the plates fitted to
// each junction's real arms are in the map (or the renderer's road layer),
// and the lattice's pictures, drawn for its four arm directions, would
// contradict them. The light sprites are the lattice's, whose heads stand
// on the corners between the headings.
//
// `moreFiles`, when given, writes files of the caller's own (an importer's
// report, say) into the folder handed to it, so that they take their place
// together with the world's.
//
// Throws std::invalid_argument when `city` is no valid road graph (see
// RoadGraphOf) or its map is too large for a picture file, and
// std::runtime_error naming the file when writing fails.
void WriteWorldFolder(const CityDescription& city, const std::filesystem::path& directory,
                      MapPicture map = MapPicture::Painted,
                      const std::function<void(const std::filesystem::path&)>& moreFiles = {});

// Writes `text` to `file` as it is, for the files of a caller's own that
// `moreFiles` writes; a failure throws std::runtime_error naming the file.
void WriteText(const std::string& text, const std::filesystem::path& file);

} // namespace velmora::paint
