#include "load/bmp_reader.hpp"

#include <algorithm>

#include "load/file_error.hpp"
#include "load/input_file.hpp"
#include "load/number_text.hpp"

namespace velmora {

namespace {

constexpr std::size_t kHeaderBytes = 54;

uint32_t ReadU32(std::span<const uint8_t> bytes, std::size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

uint16_t ReadU16(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

int32_t ReadI32(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<int32_t>(ReadU32(bytes, at));
}

// The fields the reader depends on; the rest of the headers is ignored.
struct BitmapHeader {
    int32_t width = 0;
    int32_t height = 0;
    uint64_t rowBytes = 0;  // 3 × width padded to a multiple of 4
    uint64_t pixelData = 0; // what the header claims
    uint64_t rowsNeed = 0;  // what the rows take of it, all that is read
};

// A row of the 32-bit picture must stay addressable with a signed 32-bit
// byte count, as drawing libraries address rows: 4 × 536,870,911 fits.
constexpr int32_t kMaxWidth = INT32_MAX / 4;

// Checks the headers against the `fileBytes` that the whole file holds, before
// anything is read or allocated for the pixel data.
BitmapHeader CheckHeader(std::span<const uint8_t> bytes, uint64_t fileBytes,
                         const std::string& fileName) {
    auto reject = [&](const std::string& reason) { return FileError(fileName, 0, reason); };
    if (bytes.size() < kHeaderBytes) {
        throw reject("file ends after " + GroupedNumber(bytes.size()) + " of 54 header bytes");
    }
    if (bytes[0] != 'B' || bytes[1] != 'M') {
        throw reject("not a BMP file (no \"BM\" signature)");
    }
    if (const uint16_t bits = ReadU16(bytes, 28); bits != 24) {
        throw reject("has " + std::to_string(bits) + " bits per pixel, expected 24");
    }
    if (const uint32_t method = ReadU32(bytes, 30); method != 0) {
        throw reject("is compressed (method " + std::to_string(method) +
                     "), expected uncompressed");
    }
    BitmapHeader header;
    header.width = ReadI32(bytes, 18);
    header.height = ReadI32(bytes, 22);
    if (header.width <= 0) {
        throw reject("width " + std::to_string(header.width) + " is not positive");
    }
    if (header.width > kMaxWidth) {
        throw reject("width " + GroupedNumber(static_cast<uint64_t>(header.width)) +
                     " is too large: rows of more than " +
                     GroupedNumber(static_cast<uint64_t>(kMaxWidth)) + " pixels do not fit");
    }
    if (header.height <= 0) {
        throw reject("height " + std::to_string(header.height) + " is not positive");
    }
    if (const uint32_t offset = ReadU32(bytes, 10); offset != kHeaderBytes) {
        throw reject("pixel data starts at offset " + GroupedNumber(offset) + ", expected 54");
    }
    const uint64_t width = static_cast<uint64_t>(header.width);
    header.rowBytes = 3 * width + width % 4;
    // Below 2^33 × 2^31: the product cannot wrap.
    header.rowsNeed = header.rowBytes * static_cast<uint64_t>(header.height);
    // Uncompressed files may leave the size field 0; the rows then tell it.
    header.pixelData = ReadU32(bytes, 34);
    if (header.pixelData == 0) {
        header.pixelData = header.rowsNeed;
    }
    if (header.pixelData < header.rowsNeed) {
        throw reject("pixel data ends after " + GroupedNumber(header.pixelData) + " of " +
                     GroupedNumber(header.rowsNeed) + " bytes");
    }
    if (fileBytes < kHeaderBytes + header.pixelData) {
        throw reject("file ends after " + GroupedNumber(fileBytes) + " of " +
                     GroupedNumber(kHeaderBytes + header.pixelData) + " bytes");
    }
    return header;
}

uint32_t PixelOf(uint8_t blue, uint8_t green, uint8_t red) {
    const uint32_t alpha = (blue | green | red) == 0 ? 0 : 0xFF;
    return alpha << 24 | uint32_t{red} << 16 | uint32_t{green} << 8 | blue;
}

// The rows of `pixels`, checked by CheckHeader, turned top row first.
Picture Convert(std::span<const uint8_t> pixels, const BitmapHeader& header) {
    Picture picture;
    picture.width = header.width;
    picture.height = header.height;
    const std::size_t width = static_cast<std::size_t>(header.width);
    const std::size_t height = static_cast<std::size_t>(header.height);
    picture.pixels.resize(width * height);
    for (std::size_t i = 0; i < height; ++i) {
        const uint8_t* source = pixels.data() + i * header.rowBytes;
        uint32_t* target = picture.pixels.data() + (height - 1 - i) * width;
        for (std::size_t column = 0; column < width; ++column, source += 3) {
            target[column] = PixelOf(source[0], source[1], source[2]);
        }
    }
    return picture;
}

} // namespace

Picture ReadBitmap(std::span<const uint8_t> bytes, const std::string& fileName) {
    const BitmapHeader header =
        CheckHeader(bytes.first(std::min(bytes.size(), kHeaderBytes)), bytes.size(), fileName);
    return Convert(bytes.subspan(kHeaderBytes), header);
}

Picture LoadBitmapFile(const std::filesystem::path& directory, const std::string& fileName) {
    velmora::CInputFile file(directory / fileName, fileName);
    std::string bytes;
    file.ReadInto(bytes, kHeaderBytes);
    const std::span<const uint8_t> head(reinterpret_cast<const uint8_t*>(bytes.data()),
                                        bytes.size());
    const BitmapHeader header = CheckHeader(head, file.Size(), fileName);
    // Only the rows are read, however much more the header or the file claims.
    file.ReadInto(bytes, static_cast<std::size_t>(header.rowsNeed));
    if (bytes.size() < kHeaderBytes + header.rowsNeed) {
        throw FileError(fileName, 0,
                        "file ends after " + GroupedNumber(bytes.size()) + " of " +
                            GroupedNumber(kHeaderBytes + header.rowsNeed) + " bytes");
    }
    const std::span<const uint8_t> all(reinterpret_cast<const uint8_t*>(bytes.data()),
                                       bytes.size());
    return Convert(all.subspan(kHeaderBytes), header);
}

} // namespace velmora
