/*
 * Writes uncompressed 24-bit BMP files, from an image or in one flat colour. Both writers build
 * the header first, and that checks the size, so an impossible size throws before an existing file
 * is truncated. Pixels then go out through a single row buffer, and Finish reports failed writes.
 */
#include "paint/bmp_writer.hpp"

#include <array>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::paint {

namespace {

// The 14-byte file header and the 40-byte info header.
constexpr uint32_t kHeaderBytes = 54;

uint64_t RowBytes(int width) {
    // BMP rows are padded to a multiple of 4 bytes: width 5 needs 15 and takes 16, while width 4
    // needs exactly 12. The 64-bit arithmetic keeps 3 * width from overflowing.
    return (3 * static_cast<uint64_t>(width) + 3) / 4 * 4;
}

void Put16(std::array<char, kHeaderBytes>& header, int at, uint16_t value) {
    header[at] = static_cast<char>(value & 0xFF);
    header[at + 1] = static_cast<char>(value >> 8);
}

void Put32(std::array<char, kHeaderBytes>& header, int at, uint32_t value) {
    // Lowest byte first, as BMP requires, whatever the machine's own byte order.
    for (int i = 0; i < 4; ++i) {
        header[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

} // namespace

void CheckBmpSize(int width, int height) {
    // Must precede RowBytes, whose cast would turn a negative width into a huge one.
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("a picture of " + std::to_string(width) + " x " +
                                    std::to_string(height) + " pixels is empty");
    }
    const uint64_t pixelBytes = RowBytes(width) * static_cast<uint64_t>(height);
    // The file size field has 32 bits and counts the header too. The product itself cannot wrap:
    // the largest ints give about 1.4e19, below the 64-bit limit of 1.8e19.
    if (pixelBytes > UINT32_MAX - kHeaderBytes) {
        throw std::invalid_argument("a picture of " + std::to_string(width) + " x " +
                                    std::to_string(height) +
                                    " pixels exceeds the 4 GiB that a BMP file can hold");
    }
}

namespace {

std::array<char, kHeaderBytes> Header(int width, int height) {
    CheckBmpSize(width, height);
    const uint64_t pixelBytes = RowBytes(width) * static_cast<uint64_t>(height);
    // Fields not set below stay zero, including the compression field, where zero means
    // uncompressed.
    std::array<char, kHeaderBytes> header{};
    header[0] = 'B';
    header[1] = 'M';
    Put32(header, 2, static_cast<uint32_t>(kHeaderBytes + pixelBytes));
    Put32(header, 10, kHeaderBytes);
    Put32(header, 14, 40);
    Put32(header, 18, static_cast<uint32_t>(width));
    // A positive height means that the bottom row is stored first, which is why WriteBmp counts y
    // downwards.
    Put32(header, 22, static_cast<uint32_t>(height));
    Put16(header, 26, 1);
    Put16(header, 28, 24);
    Put32(header, 34, static_cast<uint32_t>(pixelBytes));
    Put32(header, 38, 2835); // 72 dots per inch
    Put32(header, 42, 2835);
    return header;
}

std::ofstream OpenForWriting(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw std::runtime_error(file.string() + ": cannot open for writing");
    }
    return out;
}

void Finish(std::ofstream& out, const std::filesystem::path& file) {
    // Closing flushes the buffer, so a full disk may show only here. Earlier write failures stay
    // set in the stream, so this one test covers them as well.
    out.close();
    if (!out) {
        throw std::runtime_error(file.string() + ": write failed");
    }
}

} // namespace

void WriteBmp(const QImage& image, const std::filesystem::path& file) {
    // This format holds one QRgb per pixel, which the cast of the scan line below relies on. A
    // null image stays null and is rejected by Header as empty.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const auto header = Header(rgb.width(), rgb.height());
    std::ofstream out = OpenForWriting(file);
    out.write(header.data(), header.size());
    // The loop writes only the first 3 * width bytes, so the padding keeps its zeros in each row.
    std::vector<char> row(RowBytes(rgb.width()), 0);
    for (int y = rgb.height() - 1; y >= 0; --y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            // BMP stores the channels as blue, green, red.
            row[3 * x] = static_cast<char>(qBlue(pixels[x]));
            row[3 * x + 1] = static_cast<char>(qGreen(pixels[x]));
            row[3 * x + 2] = static_cast<char>(qRed(pixels[x]));
        }
        out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
    Finish(out, file);
}

void WritePlainBmp(int width, int height, QRgb colour, const std::filesystem::path& file) {
    const auto header = Header(width, height);
    std::ofstream out = OpenForWriting(file);
    out.write(header.data(), header.size());
    std::vector<char> row(RowBytes(width), 0);
    for (int x = 0; x < width; ++x) {
        row[3 * x] = static_cast<char>(qBlue(colour));
        row[3 * x + 1] = static_cast<char>(qGreen(colour));
        row[3 * x + 2] = static_cast<char>(qRed(colour));
    }
    // The rows are identical, so one buffer serves for all and their order does not matter.
    for (int y = 0; y < height; ++y) {
        out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
    Finish(out, file);
}

} // namespace velmora::paint
