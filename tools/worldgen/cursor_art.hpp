#pragma once

#include <QImage>

namespace velmora::worldgen {

// The mouse tools' cursors, 32 × 32, black and white on transparency: the
// arrow with its tip at (0, 0), the hot spot, and a sign beside its lower end.
enum class CursorSign { Minus, Question, Plus };

QImage CursorImage(CursorSign sign);

} // namespace velmora::worldgen
