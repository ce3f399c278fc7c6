#pragma once

#include <QImage>

namespace velmora::paint {

// Sprites are opaque or fully transparent, and transparent means pure black.
// Turns a picture painted with antialiasing on a transparent image into such
// a sprite: a pixel at least half covered keeps its own colour, unblended
// (so that no half-black fringe rims the sprite), any other pixel becomes
// black; an opaque pixel that would come out black is made (1, 1, 1).
QImage FinishSprite(const QImage& painted);

// A transparent image to paint a sprite on.
QImage BlankSprite(int width, int height);

} // namespace velmora::paint
