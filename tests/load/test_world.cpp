/*
 * Builds the files that the loading tests read, in a temporary folder that goes away with its
 * TempDir. WriteTestWorld puts a loadable world together: BmpBytes makes each picture in memory,
 * RoadGraphText turns the junctions of TestCity into text, and WriteFile stores the bytes.
 * SpriteColour works from the file name alone, so a test can compute the colour it expects without
 * reading the file back.
 */
#include "test_world.hpp"

#include <fstream>
#include <random>
#include <stdexcept>

#include "sim/grid_city.hpp"

namespace velmora {

namespace {

// Low byte first, as BMP wants, whatever the machine's own byte order: 0x1234 goes out as 34 12.
void PutU16(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}

void PutU32(std::string& out, uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

std::string PixelRows(const BmpLayout& layout) {
    // BMP rows are padded to a multiple of four bytes. Adding width % 4 gets there because 3w + w
    // is 4w: width 3 gives 9 + 3 = 12 bytes, width 2 gives 6 + 2 = 8.
    const int64_t rowBytes = 3 * int64_t{layout.width} + layout.width % 4;
    std::string rows;
    // The bottom row comes first in the file. A width or height of zero or less gives no rows, so
    // such sizes can still be put in a header.
    for (int32_t y = layout.height - 1; y >= 0 && layout.width > 0; --y) {
        for (int32_t x = 0; x < layout.width; ++x) {
            const uint32_t rgb = layout.pixels.at(static_cast<std::size_t>(y) * layout.width + x);
            rows += static_cast<char>(rgb & 0xFF);
            rows += static_cast<char>(rgb >> 8 & 0xFF);
            rows += static_cast<char>(rgb >> 16 & 0xFF);
        }
        rows.append(static_cast<std::size_t>(rowBytes - 3 * layout.width), '\0');
    }
    return rows;
}

} // namespace

TempDir::TempDir() {
    std::random_device device;
    const auto base = std::filesystem::temp_directory_path();
    // create_directory returns false if the folder already exists, so a number that is taken leads
    // to another draw.
    do {
        m_path = base / ("velmora-test-" + std::to_string(device()));
    } while (!std::filesystem::create_directory(m_path));
}

TempDir::~TempDir() {
    // With an error code a failed removal is not thrown; an exception leaving a destructor would
    // end the program.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string BmpBytes(const BmpLayout& layout) {
    const std::string rows = layout.rawRows.empty() ? PixelRows(layout) : layout.rawRows;
    const uint32_t dataSize = layout.pixelDataSize < 0
                                  ? static_cast<uint32_t>(rows.size())
                                  : static_cast<uint32_t>(layout.pixelDataSize);
    std::string out = layout.signature;
    // The headers take 14 + 40 = 54 bytes. This field counts the rows really written, even where
    // dataOffset or pixelDataSize claim something else.
    PutU32(out, static_cast<uint32_t>(54 + rows.size()));
    PutU32(out, 0);
    PutU32(out, layout.dataOffset);
    PutU32(out, 40);
    PutU32(out, static_cast<uint32_t>(layout.width));
    PutU32(out, static_cast<uint32_t>(layout.height));
    PutU16(out, 1);
    PutU16(out, layout.bitsPerPixel);
    PutU32(out, layout.compression);
    PutU32(out, dataSize);
    for (int i = 0; i < 4; ++i) {
        PutU32(out, 0);
    }
    return out + rows;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    // Binary mode keeps "\n" and "\r\n" as given on any platform. An existing file is replaced,
    // which lets tests overwrite parts of a finished world.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// The kind of a junction is not written, so a loader has to work it out from the neighbours.
std::string RoadGraphText(const std::vector<Junction>& junctions) {
    std::string text = std::to_string(junctions.size()) + "\n";
    for (std::size_t i = 0; i < junctions.size(); ++i) {
        const Junction& j = junctions[i];
        text += "J" + std::to_string(i) + " " + std::to_string(j.x) + " " + std::to_string(j.y);
        for (int32_t n : j.next) {
            text += n == -1 ? std::string(" #") : " " + std::to_string(n);
        }
        text += "\n";
    }
    return text;
}

std::vector<Junction> TestCity() {
    GridCity city;
    city.columns = 3;
    city.rows = 3;
    return city.Build();
}

uint32_t SpriteColour(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        // Without the cast, a char above 127 could be sign-extended and change the hash from one
        // platform to another.
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    // Setting the lowest bit of each channel keeps the sprite's colour apart from its one black
    // pixel, which the tests expect to load as 0.
    return (hash & 0xFFFFFF) | 0x010101; // never black
}

const std::vector<std::string>& SpriteFileNames() {
    static const std::vector<std::string> names = {
        "Junc X bg.bmp",    "Junc X tl r.bmp",   "Junc X tl g.bmp",   "Junc X tl y.bmp",
        "Junc T s bg.bmp",  "Junc T s tl r.bmp", "Junc T s tl g.bmp", "Junc T s tl y.bmp",
        "Junc T w bg.bmp",  "Junc T w tl r.bmp", "Junc T w tl g.bmp", "Junc T w tl y.bmp",
        "Car1 sn.bmp",      "Car1 sn r.bmp",     "Car1 sn l.bmp",     "Car1 sn rr.bmp",
        "Car1 sn ll.bmp",   "Car1 sn r rr.bmp",  "Car1 sn l ll.bmp",  "Car1 ew.bmp",
        "Car1 ew r.bmp",    "Car1 ew l.bmp",     "Car1 ew rr.bmp",    "Car1 ew ll.bmp",
        "Car1 ew r rr.bmp", "Car1 ew l ll.bmp",  "Car1 ns.bmp",       "Car1 ns r.bmp",
        "Car1 ns l.bmp",    "Car1 ns rr.bmp",    "Car1 ns ll.bmp",    "Car1 ns r rr.bmp",
        "Car1 ns l ll.bmp", "Car1 we.bmp",       "Car1 we r.bmp",     "Car1 we l.bmp",
        "Car1 we rr.bmp",   "Car1 we ll.bmp",    "Car1 we r rr.bmp",  "Car1 we l ll.bmp",
    };
    return names;
}

void WriteTestWorld(const std::filesystem::path& directory) {
    WriteFile(directory / "World.txt", "Map.bmp\nRoads.txt\n");
    WriteFile(directory / "Map.bmp",
              BmpBytes({.width = 3,
                        .height = 2,
                        .pixels = {0x102030, 0, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0}}));
    WriteFile(directory / "Roads.txt", RoadGraphText(TestCity()));
    for (const std::string& name : SpriteFileNames()) {
        const uint32_t colour = SpriteColour(name);
        WriteFile(directory / name,
                  BmpBytes({.width = 2, .height = 2, .pixels = {colour, colour, 0, colour}}));
    }
}

} // namespace velmora
