/*
 * Writes a complete world folder: the texts, the map and the sprites go into a staged folder,
 * which is committed once at the end. Callers supply the map and extra files as callbacks that
 * receive paths inside the staged folder, while the sprites follow the loader's own tables of file
 * names. An exception from a writer skips the commit.
 */
#include "world_files.hpp"

#include <fstream>
#include <stdexcept>

#include "load/car_sprites.hpp"
#include "load/junction_sprites.hpp"
#include "paint/bmp_writer.hpp"
#include "paint/car_sprites.hpp"
#include "paint/junction_sprites.hpp"
#include "paint/light_sprites.hpp"
#include "paint/staged_folder.hpp"
#include "paint/world_folder.hpp"

namespace velmora::paint {

namespace {

constexpr const char* kMapFile = "Map.bmp";
constexpr const char* kRoadsFile = "Roads.txt";

// The picture for the table slot that the loader fills from `file`. A light
// picture is named for the lamp that faces the north-south approaches.
QImage JunctionSprite(const JunctionSpriteFile& file, JunctionPictures pictures) {
    if (file.table == &CWorld::m_redLightSprites) {
        return LightSprite(file.kind, SignalShow::GreenEastWest);
    }
    if (file.table == &CWorld::m_greenLightSprites) {
        return LightSprite(file.kind, SignalShow::GreenNorthSouth);
    }
    if (file.table == &CWorld::m_yellowLightSprites) {
        return LightSprite(file.kind, SignalShow::Yellow);
    }
    return pictures == JunctionPictures::Lattice ? JunctionBackground(file.kind)
                                                 : TransparentBackground(file.kind);
}

void WriteJunctionSprites(const std::filesystem::path& directory, JunctionPictures pictures) {
    for (const JunctionSpriteFile& file : JunctionSpriteFiles()) {
        WriteBmp(JunctionSprite(file, pictures), directory / file.name);
    }
}

void WriteCarSprites(const std::filesystem::path& directory) {
    for (const CarSpriteFile& file : CarSpriteFiles(kCarModel)) {
        // The slot packs three indices as 9a + 3b + c: slot 14 gives 1, 1 and 2.
        WriteBmp(CarSprite(file.slot / 9, file.slot % 9 / 3, file.slot % 3), directory / file.name);
    }
}

// The sprites are written under the names the loader reads them by.
void WriteSprites(const std::filesystem::path& directory, JunctionPictures pictures) {
    WriteJunctionSprites(directory, pictures);
    WriteCarSprites(directory);
}

} // namespace

void WriteText(const std::string& text, const std::filesystem::path& file) {
    // Binary mode keeps each "\n" as one byte on every platform.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a full disk may show only here; the check has to come after
    // it.
    out.close();
    if (!out) {
        throw std::runtime_error(file.string() + ": write failed");
    }
}

void WriteWorldFiles(const std::filesystem::path& directory, const std::string& roadGraph,
                     const FileWriter& writeMap, JunctionPictures pictures,
                     const FileWriter& moreFiles) {
    CStagedFolder folder(directory);
    folder.Fill([&](const std::filesystem::path& files) {
        // The map's name comes first and the road graph's second, from the same constants that
        // name the files below.
        WriteText(std::string(kMapFile) + "\n" + kRoadsFile + "\n", files / "World.txt");
        WriteText(roadGraph, files / kRoadsFile);
        writeMap(files / kMapFile);
        WriteSprites(files, pictures);
        // The default is an empty function, and calling that would throw std::bad_function_call.
        // It runs last, when the other files are already in the staged folder.
        if (moreFiles) {
            moreFiles(files);
        }
    });
    folder.Commit();
}

} // namespace velmora::paint
