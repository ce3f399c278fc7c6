/*
 * Saves a world's roads as a world folder, either on its own or beside a snapshot that refers to
 * it. SaveCity turns the road graph back into a description and adds a signals file when some
 * light does not cycle. SnapshotWithCity picks the folder's name, makes sure it may be written,
 * saves the city there and then returns the snapshot's text.
 */
#include "paint/city_save.hpp"

#include <stdexcept>

#include "load/signals_file.hpp"
#include "load/snapshot.hpp"
#include "paint/city_graph.hpp"
#include "paint/city_map.hpp"
#include "paint/world_folder.hpp"

namespace velmora::paint {

void SaveCity(const CWorld& world, const std::filesystem::path& directory, MapPicture map) {
    if (world.m_junctions.empty()) {
        throw std::invalid_argument("a city needs at least one junction to be saved");
    }
    // The lights' controllers go with the roads, when some light does not
    // cycle; a city whose lights all cycle needs no file for them.
    const auto signalsFile = [&world](const std::filesystem::path& files) {
        // One entry per junction, in the order of the junctions, since SignalsText gets both lists
        // side by side.
        std::vector<SignalSettings> settings;
        for (std::size_t j = 0; j < world.m_junctions.size(); ++j) {
            settings.push_back(world.Signals().At(static_cast<int>(j)).settings);
        }
        WriteText(SignalsText(settings, world.m_junctions), files / kSignalsFileName);
    };
    // An empty function stands for no extra file. Both choices spell out the std::function type
    // because a lambda and an empty value have no type in common.
    WriteWorldFolder(DescribeRoadGraph(world.m_junctions), directory, map,
                     world.Signals().AllCycle()
                         ? std::function<void(const std::filesystem::path&)>{}
                         : std::function<void(const std::filesystem::path&)>{signalsFile});
}

std::filesystem::path CityFolderBeside(const std::filesystem::path& snapshot) {
    std::filesystem::path folder = snapshot;
    // Replaces the last extension or adds one: "run.snap" and "run" both lead to "run.city", so
    // snapshots that differ in nothing but their extension share a folder.
    return folder.replace_extension(".city");
}

std::string SnapshotWithCity(const CSimulation& simulation, const std::filesystem::path& snapshot) {
    const std::filesystem::path folder = CityFolderBeside(snapshot);
    // A folder of another kind under that name is not written into.
    std::error_code error;
    // A missing folder is fine, and an existing one is accepted if it holds a World.txt, whose
    // city is then saved over. The test must come before SaveCity writes anything.
    if (std::filesystem::exists(folder, error) &&
        !std::filesystem::is_regular_file(folder / "World.txt", error)) {
        throw std::runtime_error("the edited roads go beside the snapshot, into " +
                                 folder.string() +
                                 ", which already exists and is not a world folder: choose "
                                 "another name");
    }
    const CWorld& world = simulation.World();
    SaveCity(world, folder, DefaultMapPicture(world));
    // Just the folder's name goes into the text, without its path, so the snapshot and its folder
    // can be moved together.
    return SnapshotText(simulation, folder.filename());
}

MapPicture DefaultMapPicture(const CWorld& world) {
    if (world.m_junctions.empty()) {
        return MapPicture::GraphOnly;
    }
    const QSize size = MapSizeOf(DescribeRoadGraph(world.m_junctions));
    // Multiplied as long long because the product can exceed an int: 50,000 by 50,000 is 2.5
    // billion. A map of exactly the limit is still painted.
    return static_cast<long long>(size.width()) * size.height() <= kMaxPaintedPixels
               ? MapPicture::Painted
               : MapPicture::GraphOnly;
}

} // namespace velmora::paint
