/*
 * Cuts an antialiased picture into a sprite without half-covered pixels; painting starts on a
 * BlankSprite and ends with FinishSprite.
 */
#include "sprite_finish.hpp"

namespace velmora::paint {

QImage FinishSprite(const QImage& painted) {
    // Straight alpha undoes the multiplication by cover: a half-covered red stored as (128, 0, 0)
    // reads as (255, 0, 0) again.
    const QImage straight = painted.convertToFormat(QImage::Format_ARGB32);
    QImage sprite(straight.size(), QImage::Format_RGB32);
    for (int y = 0; y < straight.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(sprite.scanLine(y));
        for (int x = 0; x < straight.width(); ++x) {
            const QRgb p = in[x];
            // Alpha 127 turns black, 128 keeps its colour.
            if (qAlpha(p) < 128) {
                out[x] = qRgb(0, 0, 0);
            } else if ((p & 0xFFFFFF) == 0) {
                out[x] = qRgb(1, 1, 1);
            } else {
                out[x] = qRgb(qRed(p), qGreen(p), qBlue(p));
            }
        }
    }
    return sprite;
}

QImage BlankSprite(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace velmora::paint
