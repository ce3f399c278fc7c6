#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "paint/ground.hpp"

namespace velmora::paint {

enum class PrismRoof { Flat, Gable };

// A building on an outline of any shape: walls straight up from `base` by
// `wallHeight`, then a flat roof, or on a four-cornered outline a gable roof
// whose ridge runs parallel to its side from corner 0 to corner 1 and rises
// `roofHeight` above the eaves.
struct PrismSpec {
    QPolygonF footprint; // world, counter-clockwise
    double base = 0;
    double wallHeight = 10;
    double roofHeight = 0;
    PrismRoof roof = PrismRoof::Flat;
    QColor wall;
    QColor roofColour;
    QColor window;
    double floorHeight = 5; // window rows; 0 for none
    bool rooftopBox = false;
};

// `outline` turned counter-clockwise on the ground, if it is not already.
QPolygonF CounterClockwise(QPolygonF outline);

// Every corner of the building as ground points that are drawn at the same
// place, to check that it stays clear of the roads.
QPolygonF PrismSilhouette(const PrismSpec& prism);
// Adds the shadow it casts on the ground, in world coordinates.
void AddPrismShadow(QPainterPath& shadows, const PrismSpec& prism);
// Screen y of the building's middle, for drawing back to front.
double PrismDepth(const CGround& ground, const PrismSpec& prism);

void PaintPrism(QPainter& painter, const CGround& ground, const PrismSpec& prism);

} // namespace velmora::paint
