/*
 * Checks the BMP writer from both sides: the raw bytes of the file it leaves, and the picture the
 * game's loader makes of them. The plain writer is held to the general one by comparing whole
 * files, and sizes the format cannot express must be refused with an exception.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "load/bmp_reader.hpp"
#include "paint/bmp_writer.hpp"
#include "scratch_directory.hpp"

namespace velmora::paint {

namespace {

std::vector<uint8_t> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads four bytes, lowest first: 36 00 00 00 in hexadecimal gives 54. The last byte is widened to
// unsigned before the shift, so it cannot run into a sign bit.
uint32_t U32(const std::vector<uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24;
}

TEST(BmpWriter, WritesTheLayoutTheLoaderReads) {
    // Width 3: rows of 9 pixel bytes and 3 fill bytes.
    QImage image(3, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(10, 20, 30));
    image.setPixel(1, 0, qRgb(0, 0, 0));
    image.setPixel(2, 0, qRgb(255, 1, 2));
    image.setPixel(0, 1, qRgb(1, 1, 1));
    image.setPixel(1, 1, qRgb(200, 100, 50));
    image.setPixel(2, 1, qRgb(7, 8, 9));
    const auto file = ScratchDirectory("three") / "three.bmp";
    WriteBmp(image, file);

    const std::vector<uint8_t> bytes = Bytes(file);
    ASSERT_EQ(bytes.size(), 54u + 2 * 12);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(U32(bytes, 2), bytes.size());
    EXPECT_EQ(U32(bytes, 10), 54u);
    EXPECT_EQ(U32(bytes, 34), 24u);
    EXPECT_EQ(bytes[28], 24);
    // The bottom row comes first, blue before green before red.
    EXPECT_EQ(bytes[54], 1);
    // Offset 59 is the third byte of the second pixel, the red 200 of (1, 1).
    EXPECT_EQ(bytes[54 + 5], 200);

    const Picture picture = LoadBitmapFile(file.parent_path(), file.filename().string());
    ASSERT_EQ(picture.width, 3);
    ASSERT_EQ(picture.height, 2);
    EXPECT_EQ(picture.pixels[0], 0xFF0A141Eu);
    EXPECT_EQ(picture.pixels[1], 0x00000000u); // black is transparent
    // Index 4 is row 1, column 1 at width 3, so the loader has put the top row first again.
    EXPECT_EQ(picture.pixels[4], 0xFFC86432u);
}

TEST(BmpWriter, PlainPictureMatchesAPaintedOne) {
    const auto dir = ScratchDirectory("plain");
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(qRgb(148, 176, 112));
    WriteBmp(image, dir / "painted.bmp");
    WritePlainBmp(5, 3, qRgb(148, 176, 112), dir / "plain.bmp");
    EXPECT_EQ(Bytes(dir / "painted.bmp"), Bytes(dir / "plain.bmp"));
}

TEST(BmpWriter, RefusesPicturesTheFormatCannotHold) {
    const auto file = ScratchDirectory("huge") / "huge.bmp";
    // 70000 rows of 210000 bytes are 14.7 billion bytes, more than a 32-bit size field can hold.
    EXPECT_THROW(WritePlainBmp(70000, 70000, 0, file), std::invalid_argument);
    EXPECT_THROW(WritePlainBmp(0, 10, 0, file), std::invalid_argument);
}

} // namespace

} // namespace velmora::paint
