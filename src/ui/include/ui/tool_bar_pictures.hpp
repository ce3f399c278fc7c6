#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPalette>
#include <QPixmap>

namespace velmora {

// The tool bar's pictures come from one bitmap of seven 29 x 25 pictures side
// by side, drawn on (192, 192, 192). Each button state gets its own recoloured
// copy, so the pictures sit on the desktop's own button colours.

constexpr int kToolPictureWidth = 29;
constexpr int kToolPictureHeight = 25;

enum class ButtonPicture { Normal, Hot, Disabled };

struct ButtonColours {
    QColor face;
    QColor light;
    QColor shadow;

    // The button face, its highlight and its shadow; the shadow is the
    // palette's Dark, the edge colour of a raised button, not its nearly
    // black outer Shadow.
    static ButtonColours FromPalette(const QPalette& palette);
};

// Normal: the grey background becomes the face colour. Hot: it becomes the
// highlight colour. Disabled: a two-colour silhouette, the background and
// every light pixel in the face colour, every pixel darker than the shadow
// colour (by the sum of its components) in the shadow colour.
QImage RecolourToolBitmap(const QImage& bitmap, ButtonPicture kind, const ButtonColours& colours);

// The pictures of `bitmap`, from the left.
QList<QPixmap> SplitToolPictures(const QImage& bitmap);

} // namespace velmora
