#pragma once

#include <QImage>

namespace velmora::worldgen {

// The tool bar's pictures, 203 × 25: seven 29 × 25 pictures side by side on
// the grey (192, 192, 192) that the window recolours: Play, Stop, Show log,
// Add car, Remove car, View car info, and a blank white one.
QImage ToolbarStrip();

} // namespace velmora::worldgen
