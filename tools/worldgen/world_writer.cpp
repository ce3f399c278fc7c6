#include "worldgen/world_writer.hpp"

#include "load/file_reader.hpp"
#include "load/road_graph.hpp"
#include "load/road_graph_check.hpp"
#include "paint/city_graph.hpp"
#include "paint/city_plan.hpp"
#include "paint/lattice_world.hpp"
#include "paint/world_folder.hpp"

namespace velmora::worldgen {

namespace {

// The road graph of a Roads.txt file, read and checked as the loader does; a
// fault raises a FileError naming the file and the line.
paint::CityDescription ReadRoadGraph(const std::filesystem::path& file) {
    const std::string name = file.string();
    const std::vector<Junction> junctions = ParseRoadGraph(ReadFileBytes(file, name), name);
    CheckRoadGraph(junctions, name);
    return paint::DescribeRoadGraph(junctions);
}

} // namespace

void WriteWorld(const GeneratorOptions& options, const std::filesystem::path& directory) {
    const paint::MapPicture map =
        options.graphOnly ? paint::MapPicture::GraphOnly : paint::MapPicture::Painted;
    if (options.roadsFile) {
        paint::CityDescription city = ReadRoadGraph(*options.roadsFile);
        city.seed = options.seed;
        paint::WriteWorldFolder(city, directory, map);
        return;
    }
    const paint::CityPlan plan = paint::PlanCity(options.columns, options.rows);
    if (options.graphOnly) {
        paint::WriteWorldFolder(paint::DescribeCity(plan), directory, map);
    } else {
        paint::WriteLatticeWorld(plan, options.seed, directory);
    }
}

} // namespace velmora::worldgen
