#pragma once

#include <QImage>
#include <QPainter>

namespace velmora::paint {

// A car of model "Car1" seen from above in the map's projection, centred on
// the picture: moving on `heading` (0 North .. 3 West), in `pose` 0 (straight
// on), 1 (turned part of the way into a right turn) or 2 (a left turn), with
// `lamp` 0 (no indicator), 1 (right indicator lit) or 2 (left).
QImage CarSprite(int heading, int pose, int lamp);

// Paints the same car centred on the painter's origin, at the painter's scale.
void PaintCar(QPainter& painter, int heading, int pose, int lamp);

} // namespace velmora::paint
