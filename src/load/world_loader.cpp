/*
 * Fills a CWorld from a folder in which a list file names the background bitmap on its first line
 * and the road graph on its second. LoadWorld hands those names to the two loaders, then adds the
 * car sprites, signals and initial fleet. Each part goes straight into the world, so a FileError
 * midway leaves the earlier parts in place. Errors name files relative to the folder; LoadWorldAt
 * puts the folder in front.
 */
#include "load/world_loader.hpp"

#include <string_view>

#include "load/bmp_reader.hpp"
#include "load/car_sprites.hpp"
#include "load/file_error.hpp"
#include "load/file_reader.hpp"
#include "load/junction_sprites.hpp"
#include "load/line_reader.hpp"
#include "load/road_graph.hpp"
#include "load/road_graph_check.hpp"
#include "load/signals_file.hpp"

namespace velmora {

namespace {

// The next line of the list file, used as a file name exactly as it stands.
std::string FileNameLine(CLineReader& lines, const std::string& listName) {
    const std::string_view name = lines.Next();
    if (name.empty()) {
        throw FileError(listName, lines.LineNumber(), "no file name");
    }
    // The system ends a name at a NUL byte, and would open another file than
    // the one the line names.
    if (name.find('\0') != std::string_view::npos) {
        throw FileError(listName, lines.LineNumber(), "the file name holds a NUL byte");
    }
    return std::string(name);
}

} // namespace

void LoadBackground(CWorld& world, const std::filesystem::path& directory,
                    const std::string& fileName) {
    world.m_background = LoadBitmapFile(directory, fileName);
}

void LoadJunctions(CWorld& world, const std::filesystem::path& directory,
                   const std::string& fileName) {
    LoadJunctionSprites(world, directory);
    const std::string text = ReadFileBytes(directory / fileName, fileName);
    std::vector<Junction> junctions = ParseRoadGraph(text, fileName);
    // A city without junctions has no road to put a car on.
    if (junctions.empty()) {
        throw FileError(fileName, 1, "no junctions: a city needs at least one");
    }
    // Parsed and checked as a local list, so a refused graph never replaces the world's junctions.
    CheckRoadGraph(junctions, fileName);
    world.m_junctions = std::move(junctions);
}

std::vector<std::string> WorldFileNames(const std::filesystem::path& directory,
                                        const std::string& listName) {
    const std::string list = ReadFileBytes(directory / listName, listName);
    CLineReader lines(list);
    std::vector<std::string> names = {listName};
    names.push_back(FileNameLine(lines, listName));
    names.push_back(FileNameLine(lines, listName));
    for (const JunctionSpriteFile& file : JunctionSpriteFiles()) {
        names.emplace_back(file.name);
    }
    for (const CarSpriteFile& file : CarSpriteFiles(kCarModel)) {
        names.push_back(file.name);
    }
    return names;
}

void LoadWorld(CWorld& world, const std::filesystem::path& directory, const std::string& listName) {
    const std::string list = ReadFileBytes(directory / listName, listName);
    CLineReader lines(list);
    // Each FileNameLine call consumes a line, so these two calls must stay in this order.
    LoadBackground(world, directory, FileNameLine(lines, listName));
    LoadJunctions(world, directory, FileNameLine(lines, listName));
    LoadCarSprites(world, directory, kCarModel);
    LoadSignalsBeside(world, directory);
    world.CreateInitialFleet();
    // Made absolute so that a snapshot storing this folder doesn't depend on the working
    // directory.
    world.m_sourceFolder = std::filesystem::weakly_canonical(std::filesystem::absolute(directory));
    world.m_sourceList = listName;
}

void LoadWorldAt(CWorld& world, const std::filesystem::path& directory) {
    try {
        LoadWorld(world, directory);
    } catch (const FileError& error) {
        throw FileError((directory / error.File()).string(), error.Line(), error.Reason());
    }
}

} // namespace velmora
