#pragma once

#include <QImage>
#include <QPoint>

#include "render/sprite_anchors.hpp"

namespace velmora::worldgen {

// Where a junction's pictures lie: the junction centre's pixel in them, as
// the scene pins them.
constexpr QPoint AnchorPoint(SpriteAnchor anchor) {
    return {anchor.x, anchor.y};
}

// The road surface around a junction of `kind` (0, 2 or 3), exactly as the
// map paints it, cut out along the pavements so that the map's own
// surroundings show through.
QImage JunctionBackground(int kind);

} // namespace velmora::worldgen
