/*
 * Checks how 24-bit BMP bytes become a Picture, and the exact message for each input that is
 * refused. The ReadBitmap tests work in memory through Read, with bytes that BmpBytes builds from
 * named header fields. The LoadBitmapFile tests write such bytes to a temporary folder and cover
 * what depends on a real file: its length, reading in chunks, and the name shown in errors. One of
 * them uses the in-memory result as the reference for the file reader.
 */
#include <gtest/gtest.h>

#include "load/bmp_reader.hpp"
#include "load/file_error.hpp"
#include "test_world.hpp"

namespace velmora {

namespace {

// Passes a view of the string's bytes, not a copy. The name "P.bmp" is what the expected messages
// below begin with.
Picture Read(const std::string& bytes) {
    return ReadBitmap({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, "P.bmp");
}

// Taking int values allows bytes above 127 without a narrowing error, and zero bytes are kept,
// where a plain string literal would seem to end.
std::string Rows(std::initializer_list<int> bytes) {
    std::string rows;
    for (int b : bytes) {
        rows += static_cast<char>(b);
    }
    return rows;
}

TEST(ReadBitmap, TurnsPaddedBottomUpRowsIntoTopDownPixels) {
    // Three pixels wide: 9 bytes of blue, green, red and 3 fill bytes a row.
    const Picture three = Read(
        BmpBytes({.width = 3, .height = 2, .rawRows = Rows({1, 0, 0, 0, 0, 0, 0, 0, 1, 9, 9, 9,
                                                            4, 5, 6, 0, 7, 0, 9, 8, 7, 9, 9, 9})}));
    EXPECT_EQ(three.width, 3);
    EXPECT_EQ(three.height, 2);
    // The file's second row comes out first. Its bytes 4, 5, 6 are blue, green and red and give
    // 0xFF060504, while the 9s are fill and vanish. Pure black becomes 0 with no alpha, every
    // other colour gets alpha 0xFF.
    EXPECT_EQ(three.pixels, (std::vector<uint32_t>{0xFF060504, 0xFF000700, 0xFF070809, 0xFF000001,
                                                   0x00000000, 0xFF010000}));
    // Four pixels wide: rows of exactly 12 bytes, no fill.
    const Picture four = Read(BmpBytes(
        {.width = 4, .height = 1, .rawRows = Rows({0, 0, 0, 1, 2, 3, 255, 255, 255, 0, 0, 1})}));
    EXPECT_EQ(four.pixels, (std::vector<uint32_t>{0, 0xFF030201, 0xFFFFFFFF, 0xFF010000}));
}

TEST(ReadBitmap, ReadsOnlyThePixelDataTheRowsNeed) {
    // Larger size fields and trailing bytes are fine: the rows are all there.
    const Picture picture = Read(BmpBytes({.width = 1,
                                           .height = 1,
                                           .pixelDataSize = 8,
                                           .rawRows = Rows({3, 2, 1, 0, 7, 7, 7, 7})}) +
                                 "trailing");
    // One pixel takes 3 bytes and 1 fill byte, so only the first 4 of the 8 bytes announced are
    // used.
    EXPECT_EQ(picture.pixels, (std::vector<uint32_t>{0xFF010203}));
}

TEST(ReadBitmap, TakesASizeFieldOfZeroAsTheSizeOfTheRows) {
    // Two pixels take 6 bytes and 2 fill bytes, so two rows need 16 bytes, which the reader has to
    // work out from width and height.
    const Picture picture = Read(BmpBytes({.width = 2,
                                           .height = 2,
                                           .pixelDataSize = 0,
                                           .rawRows = Rows({3, 2, 1, 0, 0, 0, 0, 0, //
                                                            6, 5, 4, 9, 9, 9, 0, 0})}));
    EXPECT_EQ(picture.pixels, (std::vector<uint32_t>{0xFF040506, 0xFF090909, 0xFF010203, 0}));
}

TEST(ReadBitmap, RejectsWhatItDoesNotRead) {
    // 100 pixels make rows of 300 bytes without fill: 30,000 bytes of pixels and 54 of header, the
    // 30,054 in the messages.
    const std::string good =
        BmpBytes({.width = 100, .height = 100, .pixels = std::vector<uint32_t>(10000, 0x123456)});
    // Some rows break more than one rule and so fix the order of the checks: a size field of 1,024
    // is reported although the file is just as short. The limits are met closely. 536,870,911
    // pixels of 4 bytes make 2,147,483,644, which an int still holds, and one pixel more does not
    // fit. A width of 37,838 gives rows of 113,514 bytes and 2 of fill, and as many rows take
    // 4,295,218,408 bytes, just over 4 GiB.
    const std::pair<std::string, const char*> cases[] = {
        {good.substr(0, 10), "P.bmp: file ends after 10 of 54 header bytes"},
        {"", "P.bmp: file ends after 0 of 54 header bytes"},
        {BmpBytes({.pixels = {1}, .signature = "MB"}),
         "P.bmp: not a BMP file (no \"BM\" signature)"},
        {BmpBytes({.pixels = {1}, .bitsPerPixel = 32}),
         "P.bmp: has 32 bits per pixel, expected 24"},
        {BmpBytes({.pixels = {1}, .compression = 1}),
         "P.bmp: is compressed (method 1), expected uncompressed"},
        {BmpBytes({.width = 0, .rawRows = "abcd"}), "P.bmp: width 0 is not positive"},
        {BmpBytes({.width = -3, .rawRows = "abcd"}), "P.bmp: width -3 is not positive"},
        {BmpBytes({.height = 0, .rawRows = "abcd"}), "P.bmp: height 0 is not positive"},
        {BmpBytes({.height = -2, .rawRows = "abcdefgh"}), "P.bmp: height -2 is not positive"},
        {BmpBytes({.pixels = {1}, .dataOffset = 138}),
         "P.bmp: pixel data starts at offset 138, expected 54"},
        {BmpBytes({.width = 100, .height = 100, .pixelDataSize = 1024, .rawRows = "x"}),
         "P.bmp: pixel data ends after 1,024 of 30,000 bytes"},
        {BmpBytes({.width = 100, .height = 100, .pixelDataSize = 0, .rawRows = "x"}),
         "P.bmp: file ends after 55 of 30,054 bytes"},
        {good.substr(0, 1078), "P.bmp: file ends after 1,078 of 30,054 bytes"},
        // Sizes that would need gigabytes are refused before anything is allocated.
        {BmpBytes({.width = 536'870'911,
                   .height = INT32_MAX,
                   .pixelDataSize = UINT32_MAX,
                   .rawRows = "x"}),
         "P.bmp: a picture of 536,870,911 × 2,147,483,647 pixels takes "
         "3,458,764,512,209,928,192 bytes, more than the 4 GiB that a BMP file can hold"},
        // Beyond 4 GiB the size field wraps: the picture is too large for a
        // BMP file, not short of pixel data.
        {BmpBytes({.width = 40'000,
                   .height = 40'000,
                   .pixelDataSize = 4'800'000'000 % (uint64_t{1} << 32),
                   .rawRows = "x"}),
         "P.bmp: a picture of 40,000 × 40,000 pixels takes 4,800,000,000 bytes, more than the "
         "4 GiB that a BMP file can hold"},
        {BmpBytes({.width = 37'838, .height = 37'838, .pixelDataSize = 0, .rawRows = "x"}),
         "P.bmp: a picture of 37,838 × 37,838 pixels takes 4,295,218,408 bytes, more than the "
         "4 GiB that a BMP file can hold"},
        // Rows whose 32-bit pixels would take more bytes than an int counts.
        {BmpBytes({.width = 536'870'912, .height = 1, .pixelDataSize = UINT32_MAX, .rawRows = "x"}),
         "P.bmp: width 536,870,912 is too large: rows of more than 536,870,911 pixels do not "
         "fit"},
        {BmpBytes({.width = INT32_MAX, .height = INT32_MAX, .rawRows = "x"}),
         "P.bmp: width 2,147,483,647 is too large: rows of more than 536,870,911 pixels do not "
         "fit"},
        {BmpBytes({.width = 30000, .height = 1, .pixelDataSize = 90000, .rawRows = "x"}),
         "P.bmp: file ends after 55 of 90,054 bytes"},
    };
    for (const auto& [bytes, message] : cases) {
        try {
            Read(bytes);
            // Reached only if nothing was thrown. ADD_FAILURE does not leave the function, so the
            // remaining rows still run.
            ADD_FAILURE() << "accepted " << message;
        } catch (const FileError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

// A file over 4 GiB is no BMP file, whatever its header says; the test's
// file is sparse and takes no room on the disk.
TEST(LoadBitmapFile, RefusesAFileOverFourGibibytes) {
    TempDir dir;
    // By its header this picture needs only 48 bytes of pixels after the 54 of the header, so once
    // the file is grown, its length is the one thing to object to.
    WriteFile(dir.Path() / "Big.bmp",
              BmpBytes({.width = 4, .height = 4, .pixelDataSize = 0, .rawRows = "x"}));
    std::filesystem::resize_file(dir.Path() / "Big.bmp", 5'000'000'054);
    try {
        LoadBitmapFile(dir.Path(), "Big.bmp");
        ADD_FAILURE() << "read a file over 4 GiB";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(), "Big.bmp: is 5,000,000,054 bytes long, more than the 4 GiB "
                                   "(4,294,967,295 bytes) that a BMP file can hold");
    }
}

// Rows are read a chunk at a time: pictures of many chunks come out whole.
TEST(LoadBitmapFile, ReadsRowsInChunks) {
    TempDir dir;
    std::vector<uint32_t> pixels(700 * 1000);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Multiplying by an odd number and keeping 24 bits gives a different colour for each of
        // the 700,000 indexes, so a row or chunk put in the wrong place cannot go unnoticed.
        pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    }
    const std::string bytes = BmpBytes({.width = 700, .height = 1000, .pixels = pixels});
    WriteFile(dir.Path() / "Big.bmp", bytes);
    EXPECT_EQ(LoadBitmapFile(dir.Path(), "Big.bmp").pixels, Read(bytes).pixels);
    // Rows of 2,100 bytes need no fill, so the whole file has 2,100,054 bytes. Five fewer leave
    // the cut inside the last row read, after many whole chunks.
    WriteFile(dir.Path() / "Cut.bmp", bytes.substr(0, bytes.size() - 5));
    try {
        LoadBitmapFile(dir.Path(), "Cut.bmp");
        ADD_FAILURE() << "read a file cut short";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(), "Cut.bmp: file ends after 2,100,049 of 2,100,054 bytes");
    }
}

// The folder is used to find the file but does not appear in the message, which starts with the
// bare name.
TEST(LoadBitmapFile, ReadsTheFileInItsFolderAndNamesItInErrors) {
    TempDir dir;
    WriteFile(dir.Path() / "Dot.bmp", BmpBytes({.pixels = {0x010203}}));
    EXPECT_EQ(LoadBitmapFile(dir.Path(), "Dot.bmp").pixels, (std::vector<uint32_t>{0xFF010203}));
    try {
        LoadBitmapFile(dir.Path(), "Gone.bmp");
        ADD_FAILURE() << "opened a missing file";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(), "Gone.bmp: cannot open: No such file or directory");
    }
}

} // namespace

} // namespace velmora
