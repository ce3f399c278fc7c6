#pragma once

#include <QImage>
#include <QPoint>

#include "paint/sprite_anchors.hpp"

namespace velmora::paint {

// Where a junction's pictures lie: the junction centre's pixel in them, as
// the scene pins them.
constexpr QPoint AnchorPoint(SpriteAnchor anchor) {
    return {anchor.x, anchor.y};
}

// The road surface around a junction of `kind` (0, 2 or 3), exactly as the
// map paints it, cut out along the pavements so that the map's own
// surroundings show through.
QImage JunctionBackground(int kind);

// A picture of the same size with nothing on it (all black, which the loader
// makes transparent), for worlds whose map carries the junctions' plates.
QImage TransparentBackground(int kind);

} // namespace velmora::paint
