/*
 * Writes a lattice city as a world folder: the road graph as text and the painted map go to
 * WriteWorldFiles together with the choice of the lattice's junction pictures. The map's size is
 * checked before anything is painted or written, and a refusal is raised again with the city's
 * columns and rows in front.
 */
#include "paint/lattice_world.hpp"

#include <stdexcept>
#include <string>

#include "paint/bmp_writer.hpp"
#include "paint/lattice_map.hpp"
#include "world_files.hpp"

namespace velmora::paint {

namespace {

std::string Neighbour(int n) {
    return n == -1 ? "#" : std::to_string(n);
}

// First the number of junctions, then a line for each with its name, x, y and neighbours in the
// order of next. Column 2, row 1 at (300, 240) with neighbours 5 and 3 could read: c2r1 300 240 5
// # 3 #
std::string RoadGraphText(const CityPlan& plan) {
    std::string text = std::to_string(plan.junctions.size()) + "\n";
    for (std::size_t j = 0; j < plan.junctions.size(); ++j) {
        const Junction& junction = plan.junctions[j];
        text += "c" + std::to_string(plan.column[j]) + "r" + std::to_string(plan.row[j]) + " " +
                std::to_string(junction.x) + " " + std::to_string(junction.y);
        for (int n : junction.next) {
            text += " " + Neighbour(n);
        }
        text += "\n";
    }
    return text;
}

} // namespace

void WriteLatticeWorld(const CityPlan& plan, uint64_t seed,
                       const std::filesystem::path& directory) {
    try {
        CheckBmpSize(plan.grid.MapWidth(), plan.grid.MapHeight());
    } catch (const std::invalid_argument& error) {
        throw std::invalid_argument("the map of a " + std::to_string(plan.grid.columns) + " x " +
                                    std::to_string(plan.grid.rows) + " city: " + error.what());
    }
    WriteWorldFiles(
        directory, RoadGraphText(plan),
        [&](const std::filesystem::path& map) { WriteBmp(PaintLatticeMap(plan, seed), map); },
        JunctionPictures::Lattice);
}

} // namespace velmora::paint
