/*
 * Turns a tool bar bitmap drawn on a fixed grey into pictures in the palette's colours.
 * RecolourToolBitmap makes a recoloured copy for one button state, and SplitToolPictures cuts a
 * strip into single pixmaps.
 */
#include "ui/tool_bar_pictures.hpp"

namespace velmora {

namespace {

constexpr QRgb kGrey = qRgb(192, 192, 192);

int ComponentSum(QRgb pixel) {
    return qRed(pixel) + qGreen(pixel) + qBlue(pixel);
}

QRgb RecolourPixel(QRgb pixel, ButtonPicture kind, const ButtonColours& colours) {
    // The mask leaves alpha out of the comparison.
    const bool grey = (pixel & RGB_MASK) == (kGrey & RGB_MASK);
    switch (kind) {
    case ButtonPicture::Normal:
        return grey ? colours.face.rgb() : pixel;
    case ButtonPicture::Hot:
        return grey ? colours.light.rgb() : pixel;
    case ButtonPicture::Disabled:
        // Disabled pictures keep two colours: with a shadow of (128, 128, 128), sum 384, black at
        // 0 becomes shadow, while white at 765 becomes face.
        if (!grey && ComponentSum(pixel) < ComponentSum(colours.shadow.rgb())) {
            return colours.shadow.rgb();
        }
        return colours.face.rgb();
    }
    return pixel;
}

} // namespace

ButtonColours ButtonColours::FromPalette(const QPalette& palette) {
    return {palette.color(QPalette::Button), palette.color(QPalette::Light),
            palette.color(QPalette::Dark)};
}

QImage RecolourToolBitmap(const QImage& bitmap, ButtonPicture kind, const ButtonColours& colours) {
    // RGB32 gives one QRgb per pixel, which the cast of the scan line below relies on.
    QImage image = bitmap.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            row[x] = RecolourPixel(row[x], kind, colours);
        }
    }
    return image;
}

QList<QPixmap> SplitToolPictures(const QImage& bitmap) {
    QList<QPixmap> pictures;
    // A remainder narrower than one picture is left out.
    for (int x = 0; x + kToolPictureWidth <= bitmap.width(); x += kToolPictureWidth) {
        pictures << QPixmap::fromImage(bitmap.copy(x, 0, kToolPictureWidth, kToolPictureHeight));
    }
    return pictures;
}

} // namespace velmora
