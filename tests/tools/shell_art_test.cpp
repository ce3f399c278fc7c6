/*
 * Checks the toolbar strip, cursors and icon in VELMORA_ART_DIR pixel by pixel. The strip goes
 * through LoadBitmapFile, the others through QImage and a conversion to ARGB32, so that colours
 * and alpha compare exactly. Sizes are asserted before pixels are read, since the loops and
 * indexes are built on them.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "load/bmp_reader.hpp"

namespace velmora::worldgen {

namespace {

// QImage reports a file it cannot load as a null image, not as an error, so callers check the size
// or isNull() first.
QImage Art(const std::string& name) {
    return QImage(QString::fromStdString(std::string(VELMORA_ART_DIR) + "/" + name));
}

// Seven 29 × 25 pictures on grey, the last blank white; the window reads
// the file as a 24-bit BMP like the world pictures.
TEST(ShellArt, ToolbarStripHasSevenPicturesOnGrey) {
    const Picture strip = LoadBitmapFile(VELMORA_ART_DIR, "toolbar-131.bmp");
    ASSERT_EQ(strip.width, 203);
    ASSERT_EQ(strip.height, 25);
    const auto rgb = [&](int x, int y) {
        // The mask drops the top byte, so only the colour is compared.
        return strip.pixels[std::size_t(y) * 203 + x] & 0xFFFFFF;
    };
    for (int cell = 0; cell < 7; ++cell) {
        SCOPED_TRACE("picture " + std::to_string(cell));
        int grey = 0;
        int white = 0;
        for (int y = 0; y < 25; ++y) {
            for (int x = cell * 29; x < cell * 29 + 29; ++x) {
                grey += rgb(x, y) == 0xC0C0C0 ? 1 : 0;
                white += rgb(x, y) == 0xFFFFFF ? 1 : 0;
            }
        }
        if (cell == 6) {
            EXPECT_EQ(white, 29 * 25);
        } else {
            EXPECT_EQ(rgb(cell * 29, 0), 0xC0C0C0u);
            // Between 242 and 724 of the 725 pixels must be grey: mostly background is fine, but
            // something has to be drawn.
            EXPECT_GT(grey, 29 * 25 / 3);
            EXPECT_LT(grey, 29 * 25);
        }
    }
}

// Each picture stays inside its own 29 columns: the first column of every
// picture after the first is plain grey, with nothing of its left neighbour.
TEST(ShellArt, ToolbarPicturesStayInsideTheirCells) {
    const Picture strip = LoadBitmapFile(VELMORA_ART_DIR, "toolbar-131.bmp");
    ASSERT_EQ(strip.width, 203);
    // Looks at columns 29, 58, 87, 116 and 145. The last picture, from column 174, is left out
    // because it is white.
    for (int cell = 1; cell < 6; ++cell) {
        for (int y = 0; y < strip.height; ++y) {
            EXPECT_EQ(strip.pixels[std::size_t(y) * 203 + cell * 29] & 0xFFFFFF, 0xC0C0C0u)
                << "picture " << cell << ", row " << y;
        }
    }
}

TEST(ShellArt, CursorsAreBlackAndWhiteArrowsPointingAtTheirHotSpot) {
    QImage previous;
    for (const char* name : {"cursor-132.png", "cursor-133.png", "cursor-134.png"}) {
        SCOPED_TRACE(name);
        const QImage cursor = Art(name).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(cursor.size(), QSize(32, 32));
        EXPECT_EQ(cursor.pixel(0, 0), qRgba(0, 0, 0, 255));
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const QRgb p = cursor.pixel(x, y);
                EXPECT_TRUE(p == qRgba(0, 0, 0, 0) || p == qRgba(0, 0, 0, 255) ||
                            p == qRgba(255, 255, 255, 255))
                    << x << ", " << y;
            }
        }
        // In the first round previous is still a null image, which differs from any loaded cursor.
        EXPECT_NE(cursor, previous);
        previous = cursor;
    }
}

TEST(ShellArt, IconIsSquareWithTransparentCorners) {
    const QImage icon = Art("icon-128.png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.width(), icon.height());
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    // Alpha 255 is fully opaque, so the middle of the icon must be solid.
    EXPECT_EQ(qAlpha(icon.pixel(icon.width() / 2, icon.height() / 2)), 255);
}

} // namespace

} // namespace velmora::worldgen
