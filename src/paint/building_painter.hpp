#pragma once

#include <QColor>
#include <QPainter>
#include <QPolygonF>
#include <QRectF>

#include "paint/ground.hpp"

namespace velmora::paint {

enum class RoofShape { Flat, GableAlongU, GableAlongV };

// A building standing on a world rectangle: walls up to `wallHeight`, then
// a flat roof or a gable roof rising `roofHeight` more to its ridge.
struct BuildingSpec {
    QRectF footprint; // world: left = West, top = South (v grows North)
    double wallHeight = 10;
    double roofHeight = 0;
    RoofShape roof = RoofShape::Flat;
    QColor wall;
    QColor roofColour;
    QColor window;
    double floorHeight = 5; // window rows; 0 for none
    bool rooftopBox = false;
};

// Every corner of the building as ground points that are drawn at the same
// place, to check that it stays inside its lot.
QPolygonF BuildingSilhouette(const BuildingSpec& building);
// The shadow it casts on the ground, in world coordinates.
QPolygonF BuildingShadow(const BuildingSpec& building);
// Screen y of the front of the building, for drawing back to front.
double BuildingDepth(const CGround& ground, const BuildingSpec& building);

void PaintBuilding(QPainter& painter, const CGround& ground, const BuildingSpec& building);

// The ground offset of a shadow per unit of height: the sun stands in the
// West-North-West, the upper left of the map.
QPointF ShadowReach(double height);

} // namespace velmora::paint
