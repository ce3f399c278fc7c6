#pragma once

#include <QImage>
#include <QRgb>
#include <filesystem>

namespace velmora::paint {

// World pictures are uncompressed 24-bit BMP files: a 54-byte header, pixel
// data from offset 54, rows bottom row first, each padded to a multiple of
// four bytes. Failures to write throw std::runtime_error naming the file.

// Throws std::invalid_argument unless a picture of this size fits the
// format: not empty, and at most 4 GiB with its header.
void CheckBmpSize(int width, int height);

// Writes `image` (any format; alpha is dropped).
void WriteBmp(const QImage& image, const std::filesystem::path& file);

// Writes a picture of one colour row by row, without holding it in memory,
// for maps too large to paint.
void WritePlainBmp(int width, int height, QRgb colour, const std::filesystem::path& file);

} // namespace velmora::paint
