#pragma once

#include <QColor>

namespace velmora::paint {

// The map's calm colours; cars and lights use stronger ones of their own.
namespace Palette {
inline const QColor kMeadow{148, 176, 112};
inline const QColor kPavement{204, 199, 188};
inline const QColor kCurb{226, 223, 214};
inline const QColor kAsphalt{92, 96, 104};
inline const QColor kMarking{238, 236, 226};
inline const QColor kLawn{140, 172, 104};
inline const QColor kPark{124, 166, 96};
inline const QColor kPlaza{214, 206, 190};
inline const QColor kWater{92, 146, 186};
inline const QColor kWaterLight{136, 182, 212};
inline const QColor kShore{210, 198, 160};
inline const QColor kPath{222, 208, 170};
inline const QColor kShadow{20, 40, 20, 64};
} // namespace Palette

} // namespace velmora::paint
