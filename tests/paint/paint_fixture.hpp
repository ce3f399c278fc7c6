#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <utility>
#include <vector>

#include "paint/city_description.hpp"

namespace velmora::paint {

// A city of junctions at `points` (map pixels) joined by `roads`, on a map
// of `size`.
CityDescription CityOf(const std::vector<QPoint>& points,
                       const std::vector<std::pair<int, int>>& roads, QSize size = {800, 600});

// A town of `columns` × `rows` junctions on a sheared, jittered grid: every
// road at its own angle, crossings, T junctions and bends.
CityDescription OddTown(int columns, int rows);

// The map pixel where the ground point `world` is drawn.
QPoint PixelOf(QPointF world);
// The ground point of a map pixel.
QPointF GroundOf(QPoint pixel);

// Whether the pixel at `at` shows exactly `colour`.
bool Shows(const QImage& image, QPoint at, const QColor& colour);

} // namespace velmora::paint
