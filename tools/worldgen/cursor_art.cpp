/*
 * Draws the mouse cursors from pictures spelled out as rows of characters. Each cursor starts
 * transparent, gets the arrow at the top left corner and then one sign at a fixed place beside it.
 * The arrow's white is part of its rows, while a sign's white rim is computed from its black
 * pixels.
 */
#include "worldgen/cursor_art.hpp"

#include <array>
#include <string_view>

namespace velmora::worldgen {

namespace {

// Width and height in pixels; arrow, signs and their rims must stay inside, as the drawing below
// does no clipping.
constexpr int kSize = 32;

// 'B' black, 'W' white, anything else transparent.
constexpr std::array<std::string_view, 20> kArrow = {
    "B",           "BB",           "BWB",         "BWWB",        "BWWWB",
    "BWWWWB",      "BWWWWWB",      "BWWWWWWB",    "BWWWWWWWB",   "BWWWWWWWWB",
    "BWWWWWWWWWB", "BWWWWWWBBBBB", "BWWWBWWB",    "BWWB BWWB",   "BWB  BWWB",
    "BB    BWWB",  "B     BWWB",   "       BWWB", "       BWWB", "        BB",
};

// Signs in black; the painter gives them a white rim.
constexpr std::array<std::string_view, 9> kPlus = {
    "   BBB   ", "   BBB   ", "   BBB   ", "BBBBBBBBB", "BBBBBBBBB",
    "BBBBBBBBB", "   BBB   ", "   BBB   ", "   BBB   ",
};
constexpr std::array<std::string_view, 3> kMinus = {"BBBBBBBBB", "BBBBBBBBB", "BBBBBBBBB"};
constexpr std::array<std::string_view, 10> kQuestion = {
    " BBBBB ", "BBB BBB", "BB   BB", "    BBB", "   BBB ",
    "  BBB  ", "  BB   ", "       ", "  BB   ", "  BB   ",
};

const QRgb kBlack = qRgba(0, 0, 0, 255);
const QRgb kWhite = qRgba(255, 255, 255, 255);

// Copies the rows with their top left corner at (left, top). Rows may differ in length, and a
// blank leaves the pixel below it unchanged.
template <std::size_t N>
void Put(QImage& image, const std::array<std::string_view, N>& rows, int left, int top) {
    for (std::size_t r = 0; r < N; ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const char pixel = rows[r][c];
            if (pixel == 'B' || pixel == 'W') {
                image.setPixel(left + static_cast<int>(c), top + static_cast<int>(r),
                               pixel == 'B' ? kBlack : kWhite);
            }
        }
    }
}

// A sign in black with a one-pixel white rim around it.
template <std::size_t N>
void PutSign(QImage& image, const std::array<std::string_view, N>& rows, int left, int top) {
    for (std::size_t r = 0; r < N; ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c] != 'B') {
                continue;
            }
            // Whitens the 3 × 3 square around each black pixel of the sign, so the rim also
            // reaches round corners.
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = left + static_cast<int>(c) + dx;
                    const int y = top + static_cast<int>(r) + dy;
                    // Black already in the image survives the rim. At the places used now they do
                    // not meet: the arrow ends at column 11 and the rims start at column 14 or
                    // later.
                    if (image.pixel(x, y) != kBlack) {
                        image.setPixel(x, y, kWhite);
                    }
                }
            }
        }
    }
    // The rim pass whitens the sign's own pixels too, so the black goes on last.
    Put(image, rows, left, top);
}

} // namespace

QImage CursorImage(CursorSign sign) {
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    Put(image, kArrow, 0, 0);
    switch (sign) {
    case CursorSign::Plus:
        PutSign(image, kPlus, 15, 18);
        break;
    case CursorSign::Minus:
        // Row 21 puts the minus on rows 21 to 23, level with the bar of the plus, which starts at
        // row 18 and has its bar three rows down.
        PutSign(image, kMinus, 15, 21);
        break;
    case CursorSign::Question:
        PutSign(image, kQuestion, 16, 17);
        break;
    }
    return image;
}

} // namespace velmora::worldgen
