#include "load/bmp_reader.hpp"

#include <algorithm>
#include <new>

#include "load/file_error.hpp"
#include "load/input_file.hpp"
#include "load/number_text.hpp"

namespace velmora {

namespace {

constexpr std::size_t kHeaderBytes = 54;
// The sizes in a BMP file's headers are 32-bit: no BMP file is larger.
constexpr uint64_t kMaxFileBytes = UINT32_MAX;
// Rows are read from a file this many bytes at a time (at least a row).
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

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
    if (fileBytes > kMaxFileBytes) {
        throw reject("is " + GroupedNumber(fileBytes) + " bytes long, more than the 4 GiB (" +
                     GroupedNumber(kMaxFileBytes) + " bytes) that a BMP file can hold");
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
    if (kHeaderBytes + header.rowsNeed > kMaxFileBytes) {
        throw reject("a picture of " + GroupedNumber(width) + " × " +
                     GroupedNumber(static_cast<uint64_t>(header.height)) + " pixels takes " +
                     GroupedNumber(header.rowsNeed) + " bytes, more than the 4 GiB that a BMP " +
                     "file can hold");
    }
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

FileError OutOfMemory(const BitmapHeader& header, const std::string& fileName) {
    const uint64_t pixels =
        static_cast<uint64_t>(header.width) * static_cast<uint64_t>(header.height);
    return FileError(fileName, 0,
                     "not enough memory for its " +
                         GroupedNumber(static_cast<uint64_t>(header.width)) + " × " +
                         GroupedNumber(static_cast<uint64_t>(header.height)) + " pixels (" +
                         GroupedNumber(pixels * sizeof(uint32_t)) + " bytes)");
}

uint32_t PixelOf(uint8_t blue, uint8_t green, uint8_t red) {
    const uint32_t alpha = (blue | green | red) == 0 ? 0 : 0xFF;
    return alpha << 24 | uint32_t{red} << 16 | uint32_t{green} << 8 | blue;
}

// A picture of the header's size, its pixels still to be filled; running out
// of memory for it is the file's error, named as such.
Picture NewPicture(const BitmapHeader& header, const std::string& fileName) {
    Picture picture;
    picture.width = header.width;
    picture.height = header.height;
    const std::size_t pixels =
        static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height);
    try {
        picture.pixels.resize(pixels);
    } catch (const std::bad_alloc&) {
        throw OutOfMemory(header, fileName);
    }
    return picture;
}

// `count` rows of the file from row `first` (counted from the bottom, as the
// file stores them), turned into the picture's rows, top row first.
void ConvertRows(std::span<const uint8_t> rows, const BitmapHeader& header, std::size_t first,
                 std::size_t count, Picture& picture) {
    const std::size_t width = static_cast<std::size_t>(header.width);
    const std::size_t height = static_cast<std::size_t>(header.height);
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t* source = rows.data() + i * header.rowBytes;
        uint32_t* target = picture.pixels.data() + (height - 1 - first - i) * width;
        for (std::size_t column = 0; column < width; ++column, source += 3) {
            target[column] = PixelOf(source[0], source[1], source[2]);
        }
    }
}

} // namespace

Picture ReadBitmap(std::span<const uint8_t> bytes, const std::string& fileName) {
    const BitmapHeader header =
        CheckHeader(bytes.first(std::min(bytes.size(), kHeaderBytes)), bytes.size(), fileName);
    Picture picture = NewPicture(header, fileName);
    ConvertRows(bytes.subspan(kHeaderBytes), header, 0, static_cast<std::size_t>(header.height),
                picture);
    return picture;
}

Picture LoadBitmapFile(const std::filesystem::path& directory, const std::string& fileName) {
    velmora::CInputFile file(directory / fileName, fileName);
    std::string bytes;
    file.ReadInto(bytes, kHeaderBytes);
    const std::span<const uint8_t> head(reinterpret_cast<const uint8_t*>(bytes.data()),
                                        bytes.size());
    const BitmapHeader header = CheckHeader(head, file.Size(), fileName);
    Picture picture = NewPicture(header, fileName);
    // Only the rows are read, however much more the header or the file
    // claims, a few at a time: the picture is all the memory the map takes.
    const auto height = static_cast<std::size_t>(header.height);
    const std::size_t rowsPerChunk =
        std::max<std::size_t>(1, kChunkBytes / static_cast<std::size_t>(header.rowBytes));
    for (std::size_t first = 0; first < height; first += rowsPerChunk) {
        const std::size_t count = std::min(rowsPerChunk, height - first);
        const std::size_t want = count * static_cast<std::size_t>(header.rowBytes);
        bytes.clear();
        try {
            file.ReadInto(bytes, want);
        } catch (const std::bad_alloc&) {
            throw OutOfMemory(header, fileName);
        }
        if (bytes.size() < want) {
            throw FileError(
                fileName, 0,
                "file ends after " +
                    GroupedNumber(kHeaderBytes + first * header.rowBytes + bytes.size()) + " of " +
                    GroupedNumber(kHeaderBytes + header.rowsNeed) + " bytes");
        }
        ConvertRows({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, header, first,
                    count, picture);
    }
    return picture;
}

} // namespace velmora
