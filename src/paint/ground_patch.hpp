#pragma once

#include <QColor>
#include <QPainter>
#include <QPolygonF>
#include <vector>

#include "paint/ground.hpp"

namespace velmora::paint {

// A flat piece of ground (lawn, path, water, field) in world coordinates.
struct GroundPatch {
    QPolygonF shape;
    QColor colour;
};

// Paints the patches in order, later ones over earlier ones.
void PaintGround(QPainter& painter, const CGround& ground, const std::vector<GroundPatch>& patches);

} // namespace velmora::paint
