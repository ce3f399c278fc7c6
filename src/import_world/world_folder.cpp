#include "import_world/world_folder.hpp"

#include "import/world_texts.hpp"
#include "paint/city_graph.hpp"
#include "paint/world_folder.hpp"

namespace velmora::osm {

namespace {

// The imported road graph as the painter takes it: the junctions in file
// order with their labels, and each two-way road once.
paint::CityDescription DescribeImport(const ImportResult& result) {
    paint::CityDescription city = paint::DescribeRoadGraph(result.junctions);
    for (std::size_t j = 0; j < city.junctions.size(); ++j) {
        city.junctions[j].label = result.labels[j];
    }
    return city;
}

// The files an imported world has beyond a painted one.
void WriteImportFiles(const ImportResult& result, const std::filesystem::path& directory) {
    paint::WriteText(SignalsJson(result), directory / kSignalsFile);
    paint::WriteText(ReportJson(result.report), directory / kReportFile);
    paint::WriteText(AttributionText(), directory / kAttributionFile);
}

} // namespace

void WriteImportedWorld(const ImportResult& result, const std::filesystem::path& directory) {
    paint::WriteWorldFolder(
        DescribeImport(result), directory, paint::MapPicture::GraphOnly,
        [&](const std::filesystem::path& files) { WriteImportFiles(result, files); });
}

} // namespace velmora::osm
