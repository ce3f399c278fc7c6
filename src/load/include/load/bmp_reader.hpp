#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "sim/picture.hpp"

namespace velmora {

// The one BMP layout that world pictures use: 24 bits per pixel, uncompressed,
// positive width and height (rows stored bottom row first), pixel data right
// behind the 54 header bytes. The picture comes out top row first with alpha 0
// for black and 255 for every other colour, which is already premultiplied.
// Anything else raises a FileError naming `fileName`; sizes in the headers are
// checked against the bytes present before anything is allocated for them.
Picture ReadBitmap(std::span<const uint8_t> bytes, const std::string& fileName);

// Reads the BMP file `fileName` in `directory`.
Picture LoadBitmapFile(const std::filesystem::path& directory, const std::string& fileName);

} // namespace velmora
