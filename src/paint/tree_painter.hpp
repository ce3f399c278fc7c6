#pragma once

#include <QColor>
#include <QPainter>
#include <QPolygonF>

#include "paint/ground.hpp"

namespace velmora::paint {

// A round-crowned tree standing at a world point; sizes in pixels.
struct TreeSpec {
    QPointF at;
    double crown = 5; // crown radius
    double trunk = 4; // height of the bare trunk
    QColor leaves;
    bool conifer = false;
};

// Ground points drawn where the crown's outline is, to keep the tree inside
// its lot and off the roads.
QPolygonF TreeSilhouette(const TreeSpec& tree);
QPolygonF TreeShadow(const TreeSpec& tree);
double TreeDepth(const CGround& ground, const TreeSpec& tree);
void PaintTree(QPainter& painter, const CGround& ground, const TreeSpec& tree);

} // namespace velmora::paint
