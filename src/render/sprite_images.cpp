#include "render/sprite_images.hpp"

namespace velmora {

namespace {

template <std::size_t N> std::array<QImage, N> WrapAll(const std::array<Picture, N>& pictures) {
    std::array<QImage, N> images;
    for (std::size_t i = 0; i < N; ++i) {
        images[i] = WrapPicture(pictures[i]);
    }
    return images;
}

// The map is drawn without blending, so it must be opaque on every target:
// a copy whose alpha bytes are all 255, as RGB32 requires, where the reader
// gave black an alpha of 0.
QImage OpaqueMap(const Picture& picture) {
    QImage map = WrapPicture(picture, QImage::Format_RGB32).copy();
    for (int y = 0; y < map.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(map.scanLine(y));
        for (int x = 0; x < map.width(); ++x) {
            row[x] |= 0xFF000000u;
        }
    }
    return map;
}

} // namespace

QImage WrapPicture(const Picture& picture, QImage::Format format) {
    if (picture.empty()) {
        return {};
    }
    const auto* bits = reinterpret_cast<const uchar*>(picture.pixels.data());
    return QImage(bits, picture.width, picture.height, static_cast<qsizetype>(picture.width) * 4,
                  format);
}

CSpriteImages::CSpriteImages(const CWorld& world)
    : background(OpaqueMap(world.m_background)), junctions(WrapAll(world.m_junctionSprites)),
      greenLights(WrapAll(world.m_greenLightSprites)), redLights(WrapAll(world.m_redLightSprites)),
      yellowLights(WrapAll(world.m_yellowLightSprites)), cars(WrapAll(world.m_carSprites)) {}

} // namespace velmora
