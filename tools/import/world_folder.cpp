/*
 * Writes the result of an import as a folder of texts, sprites and a plain map picture. The staged
 * folder supplies the path that the files are written to, and they are committed only after the
 * last write has returned. A write that throws therefore skips the commit.
 */
#include "import/world_folder.hpp"

#include <fstream>
#include <stdexcept>

#include "import/world_texts.hpp"
#include "paint/bmp_writer.hpp"
#include "paint/palette.hpp"
#include "paint/staged_folder.hpp"
#include "paint/world_folder.hpp"

namespace velmora::importer {

namespace {

// Used both as the file's name and as the first line of World.txt, which must agree.
constexpr const char* kMapFile = "Map.bmp";
constexpr int kPlainMapSide = 64;

// Binary mode keeps "\n" as one byte on every platform.
void WriteText(const std::string& text, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so the one test below catches a failed open, write or flush.
    out.close();
    if (!out) {
        throw std::runtime_error(file.string() + ": write failed");
    }
}

void WriteFiles(const osm::ImportResult& result, const std::filesystem::path& directory) {
    WriteText(std::string(kMapFile) + "\n" + osm::kRoadsFile + "\n", directory / "World.txt");
    WriteText(osm::RoadGraphText(result), directory / osm::kRoadsFile);
    paint::WritePlainBmp(kPlainMapSide, kPlainMapSide, paint::Palette::kMeadow.rgb(),
                         directory / kMapFile);
    paint::WriteWorldSprites(directory);
    WriteText(osm::SignalsJson(result), directory / osm::kSignalsFile);
    WriteText(osm::ReportJson(result.report), directory / osm::kReportFile);
    WriteText(osm::AttributionText(), directory / osm::kAttributionFile);
}

} // namespace

void WriteImportedWorld(const osm::ImportResult& result, const std::filesystem::path& directory) {
    paint::CStagedFolder folder(directory);
    folder.Fill([&](const std::filesystem::path& files) { WriteFiles(result, files); });
    folder.Commit();
}

} // namespace velmora::importer
