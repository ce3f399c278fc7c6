#include "worldgen/world_writer.hpp"

#include <fstream>
#include <stdexcept>
#include <string>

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

struct JunctionFiles {
    const char* stem; // "Junc X", "Junc T s", "Junc T w"
    int kind;
};
constexpr JunctionFiles kJunctionFiles[] = {{"Junc X", 0}, {"Junc T s", 3}, {"Junc T w", 2}};

struct CarVariant {
    const char* suffix;
    int pose;
    int lamp;
};
constexpr CarVariant kCarVariants[] = {{"", 0, 0},     {" r", 1, 0},  {" l", 2, 0},
                                       {" rr", 0, 1},  {" ll", 0, 2}, {" r rr", 1, 1},
                                       {" l ll", 2, 2}};
// Picture direction names by heading.
constexpr const char* kCarDirections[] = {"sn", "we", "ns", "ew"};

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

void WriteJunctionSprites(const std::filesystem::path& directory) {
    for (const JunctionFiles& files : kJunctionFiles) {
        const std::string stem = files.stem;
        WriteBmp(JunctionBackground(files.kind), directory / (stem + " bg.bmp"));
        WriteBmp(LightSprite(files.kind, SignalShow::GreenEastWest),
                 directory / (stem + " tl r.bmp"));
        WriteBmp(LightSprite(files.kind, SignalShow::GreenNorthSouth),
                 directory / (stem + " tl g.bmp"));
        WriteBmp(LightSprite(files.kind, SignalShow::Yellow), directory / (stem + " tl y.bmp"));
    }
}

void WriteCarSprites(const std::filesystem::path& directory) {
    for (int heading = 0; heading < 4; ++heading) {
        for (const CarVariant& variant : kCarVariants) {
            const std::string name =
                std::string("Car1 ") + kCarDirections[heading] + variant.suffix + ".bmp";
            WriteBmp(CarSprite(heading, variant.pose, variant.lamp), directory / name);
        }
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
