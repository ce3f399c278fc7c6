#pragma once

#include <QImage>

namespace velmora::worldgen {

// The program's icon, 256 × 256 with transparency: a crossing of the map's
// roads with a car and a signal showing green.
QImage ProgramIcon();

} // namespace velmora::worldgen
