#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "sim/junction.hpp"

namespace velmora {

// A fresh folder under the system's temporary folder, removed with its content
// when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

// A 24-bit BMP file. Pixels are 0xRRGGBB, top row first, or the file's pixel
// bytes as they stand in rawRows. The header fields can be set to anything, so
// that broken files are as easy to write as good ones; pixelDataSize -1 stands
// for the size of the rows written.
struct BmpLayout {
    int32_t width = 1;
    int32_t height = 1;
    std::vector<uint32_t> pixels{};
    uint16_t bitsPerPixel = 24;
    uint32_t compression = 0;
    uint32_t dataOffset = 54;
    int64_t pixelDataSize = -1;
    std::string signature = "BM";
    std::string rawRows{};
};
std::string BmpBytes(const BmpLayout& layout);

void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// A road-graph file holding `junctions`, empty slots written as "#".
std::string RoadGraphText(const std::vector<Junction>& junctions);

// The 3 × 3 city of the test world: every junction kind but 2 and 3 appears.
std::vector<Junction> TestCity();

// The colour that the test world paints sprite file `name` with, so a test can
// tell which file filled a slot.
uint32_t SpriteColour(std::string_view name);

// The 40 sprite file names that every world folder holds.
const std::vector<std::string>& SpriteFileNames();

// A complete world in `directory`: "World.txt" naming "Map.bmp" and
// "Roads.txt" (the test city), and every sprite as a 2 × 2 picture of its
// colour with one black pixel.
void WriteTestWorld(const std::filesystem::path& directory);

} // namespace velmora
