#pragma once

#include <optional>

namespace velmora::paint {

// Where a sprite is pinned to its junction: the junction's point lies `x`
// pixels right of and `y` pixels below the sprite's top-left corner. The
// renderer draws the sprites this way and the painter paints them so.
struct SpriteAnchor {
    int x;
    int y;
};

// The anchor of the background picture of a junction of `kind`; kinds 1 and 4
// have no picture.
constexpr std::optional<SpriteAnchor> JunctionAnchor(int kind) {
    switch (kind) {
    case 0:
        return SpriteAnchor{60, 55};
    case 2:
        return SpriteAnchor{56, 55};
    case 3:
        return SpriteAnchor{62, 46};
    default:
        return std::nullopt;
    }
}

// The anchor of every traffic-light picture.
constexpr SpriteAnchor kLightAnchor{39, 58};

} // namespace velmora::paint
