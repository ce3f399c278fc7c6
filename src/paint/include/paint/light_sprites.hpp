#pragma once

#include <QImage>
#include <QPainter>

namespace velmora::paint {

// What a junction's lights show: "g" is green for cars arriving North and
// South and red for East and West, "r" the reverse, "y" yellow for all.
enum class SignalShow { GreenNorthSouth, GreenEastWest, Yellow };

// The signal heads of a junction of `kind` (0, 2 or 3): one at the right-hand
// corner before each approach, in a picture anchored at kLightAnchor.
QImage LightSprite(int kind, SignalShow show);

enum class SignalLamp { Red, Amber, Green };

// One signal head centred on `at`, at the painter's scale, with lamp `lit` on.
void PaintSignalHead(QPainter& painter, QPointF at, SignalLamp lit);

} // namespace velmora::paint
