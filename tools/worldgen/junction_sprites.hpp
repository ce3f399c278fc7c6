#pragma once

#include <QImage>
#include <QPoint>

namespace velmora::worldgen {

// Where a junction's pictures lie: the junction centre's pixel in them.
// The scene puts the background of kind 0 at (x - 60, y - 55), of kind 3 at
// (x - 62, y - 46), of kind 2 at (x - 56, y - 55), and every light at
// (x - 39, y - 58).
QPoint BackgroundAnchor(int kind);
constexpr QPoint kLightAnchor{39, 58};

// The road surface around a junction of `kind` (0, 2 or 3), exactly as the
// map paints it, cut out along the pavements so that the map's own
// surroundings show through.
QImage JunctionBackground(int kind);

} // namespace velmora::worldgen
