#include "import/world_folder.hpp"

#include <fstream>
#include <stdexcept>

#include "import/world_texts.hpp"
#include "worldgen/bmp_writer.hpp"
#include "worldgen/palette.hpp"
#include "worldgen/staged_folder.hpp"
#include "worldgen/world_writer.hpp"

namespace velmora::importer {

namespace {

constexpr const char* kMapFile = "Map.bmp";
constexpr int kPlainMapSide = 64;

void WriteText(const std::string& text, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        throw std::runtime_error(file.string() + ": write failed");
    }
}

void WriteFiles(const osm::ImportResult& result, const std::filesystem::path& directory) {
    WriteText(std::string(kMapFile) + "\n" + osm::kRoadsFile + "\n", directory / "World.txt");
    WriteText(osm::RoadGraphText(result), directory / osm::kRoadsFile);
    worldgen::WritePlainBmp(kPlainMapSide, kPlainMapSide, worldgen::Palette::kMeadow.rgb(),
                            directory / kMapFile);
    worldgen::WriteSprites(directory);
    WriteText(osm::SignalsJson(result), directory / osm::kSignalsFile);
    WriteText(osm::ReportJson(result.report), directory / osm::kReportFile);
    WriteText(osm::AttributionText(), directory / osm::kAttributionFile);
}

} // namespace

void WriteImportedWorld(const osm::ImportResult& result, const std::filesystem::path& directory) {
    CStagedFolder folder(directory);
    folder.Fill([&](const std::filesystem::path& files) { WriteFiles(result, files); });
    folder.Commit();
}

} // namespace velmora::importer
