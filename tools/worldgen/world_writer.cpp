#include "worldgen/world_writer.hpp"

#include <fstream>
#include <stdexcept>
#include <string>

#include "load/car_sprites.hpp"
#include "load/junction_sprites.hpp"
#include "worldgen/bmp_writer.hpp"
#include "worldgen/car_sprites.hpp"
#include "worldgen/city_plan.hpp"
#include "worldgen/junction_sprites.hpp"
#include "worldgen/light_sprites.hpp"
#include "worldgen/map_painter.hpp"
#include "worldgen/palette.hpp"
#include "worldgen/staged_folder.hpp"

namespace velmora::worldgen {

namespace {

constexpr const char* kMapFile = "Map.bmp";
constexpr const char* kRoadsFile = "Roads.txt";

void WriteText(const std::string& text, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        throw std::runtime_error(file.string() + ": write failed");
    }
}

std::string Neighbour(int n) {
    return n == -1 ? "#" : std::to_string(n);
}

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

// The picture for the table slot that the loader fills from `file`. A light
// picture is named for the lamp that faces the north-south approaches.
QImage JunctionSprite(const JunctionSpriteFile& file) {
    if (file.table == &CWorld::m_redLightSprites) {
        return LightSprite(file.kind, SignalShow::GreenEastWest);
    }
    if (file.table == &CWorld::m_greenLightSprites) {
        return LightSprite(file.kind, SignalShow::GreenNorthSouth);
    }
    if (file.table == &CWorld::m_yellowLightSprites) {
        return LightSprite(file.kind, SignalShow::Yellow);
    }
    return JunctionBackground(file.kind);
}

// The sprites are written under the names the loader reads them by.
void WriteJunctionSprites(const std::filesystem::path& directory) {
    for (const JunctionSpriteFile& file : JunctionSpriteFiles()) {
        WriteBmp(JunctionSprite(file), directory / file.name);
    }
}

void WriteCarSprites(const std::filesystem::path& directory) {
    for (const CarSpriteFile& file : CarSpriteFiles(kCarModel)) {
        WriteBmp(CarSprite(file.slot / 9, file.slot % 9 / 3, file.slot % 3), directory / file.name);
    }
}

// The map of a graph-only city: a small tile of plain ground.
constexpr int kPlainMapSide = 64;

void WriteFiles(const GeneratorOptions& options, const CityPlan& plan,
                const std::filesystem::path& directory) {
    WriteText(std::string(kMapFile) + "\n" + kRoadsFile + "\n", directory / "World.txt");
    WriteText(RoadGraphText(plan), directory / kRoadsFile);
    if (options.graphOnly) {
        // A city of any size loads in moments: the program shows the ground
        // colour beyond the map and scrolls as far as the junctions reach.
        WritePlainBmp(kPlainMapSide, kPlainMapSide, Palette::kMeadow.rgb(), directory / kMapFile);
    } else {
        WriteBmp(PaintMap(plan, options.seed), directory / kMapFile);
    }
    WriteJunctionSprites(directory);
    WriteCarSprites(directory);
}

} // namespace

void WriteSprites(const std::filesystem::path& directory) {
    WriteJunctionSprites(directory);
    WriteCarSprites(directory);
}

void WriteWorld(const GeneratorOptions& options, const std::filesystem::path& directory) {
    const CityPlan plan = PlanCity(options.columns, options.rows);
    if (!options.graphOnly) {
        try {
            CheckBmpSize(plan.grid.MapWidth(), plan.grid.MapHeight());
        } catch (const std::invalid_argument& error) {
            throw std::invalid_argument("the map of a " + std::to_string(options.columns) + " x " +
                                        std::to_string(options.rows) + " city: " + error.what());
        }
    }
    velmora::CStagedFolder folder(directory);
    folder.Fill([&](const std::filesystem::path& files) { WriteFiles(options, plan, files); });
    folder.Commit();
}

} // namespace velmora::worldgen
