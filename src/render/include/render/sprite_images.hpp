#pragma once

#include <QImage>
#include <array>

#include "sim/picture.hpp"
#include "sim/world.hpp"

namespace velmora {

// A view of a loaded picture as a QImage that shares its pixels: nothing is
// copied, so the picture must outlive the image. An empty picture gives a
// null image.
QImage WrapPicture(const Picture& picture,
                   QImage::Format format = QImage::Format_ARGB32_Premultiplied);

// The world's pictures wrapped once, for as long as the world lives. The map
// is an opaque copy: its black pixels are drawn black on every target,
// whatever alpha the reader gave them.
struct CSpriteImages {
    explicit CSpriteImages(const CWorld& world);

    QImage background;
    std::array<QImage, 5> junctions;
    std::array<QImage, 5> greenLights;
    std::array<QImage, 5> redLights;
    std::array<QImage, 5> yellowLights;
    std::array<QImage, 36> cars;
};

} // namespace velmora
