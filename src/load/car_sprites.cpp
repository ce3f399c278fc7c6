/*
 * Crosses four directions with seven pose and lamp pairs to get the file names and slots of a car
 * model, then loads each picture into the world slot worked out for it.
 */
#include "load/car_sprites.hpp"

#include "load/bmp_reader.hpp"

namespace velmora {

namespace {

struct NamePart {
    const char* text; // with its leading space, empty for "none"
    int number;
};

// Directions in load order, numbered by the heading of a car drawn with them.
constexpr NamePart kDirections[] = {{" sn", 0}, {" ew", 3}, {" ns", 2}, {" we", 1}};

struct Variant {
    NamePart pose;
    NamePart lamp;
};

constexpr Variant kVariants[] = {
    {{"", 0}, {"", 0}},    {{" r", 1}, {"", 0}},    {{" l", 2}, {"", 0}},    {{"", 0}, {" rr", 1}},
    {{"", 0}, {" ll", 2}}, {{" r", 1}, {" rr", 1}}, {{" l", 2}, {" ll", 2}},
};

} // namespace

std::vector<CarSpriteFile> CarSpriteFiles(const std::string& model) {
    std::vector<CarSpriteFile> files;
    for (const NamePart& direction : kDirections) {
        for (const Variant& variant : kVariants) {
            // For model "Car1", direction " we", pose " r" and lamp " rr" give "Car1 we r rr.bmp"
            // and slot 9 * 1 + 3 * 1 + 1 = 13.
            files.push_back(
                {model + direction.text + variant.pose.text + variant.lamp.text + ".bmp",
                 9 * direction.number + 3 * variant.pose.number + variant.lamp.number});
        }
    }
    return files;
}

void LoadCarSprites(CWorld& world, const std::filesystem::path& directory,
                    const std::string& model) {
    for (const CarSpriteFile& file : CarSpriteFiles(model)) {
        // A load that throws ends the loop, with the slots of the earlier files already filled.
        world.m_carSprites[file.slot] = LoadBitmapFile(directory, file.name);
    }
}

} // namespace velmora
