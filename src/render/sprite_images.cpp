#include "render/sprite_images.hpp"

namespace {

template <std::size_t N> std::array<QImage, N> WrapAll(const std::array<Picture, N>& pictures) {
    std::array<QImage, N> images;
    for (std::size_t i = 0; i < N; ++i) {
        images[i] = WrapPicture(pictures[i]);
    }
    return images;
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
    : background(WrapPicture(world.m_background, QImage::Format_RGB32)),
      junctions(WrapAll(world.m_junctionSprites)), greenLights(WrapAll(world.m_greenLightSprites)),
      redLights(WrapAll(world.m_redLightSprites)),
      yellowLights(WrapAll(world.m_yellowLightSprites)), cars(WrapAll(world.m_carSprites)) {}
