/*
 * Test cities are built here from plain points and index pairs, and painted pictures are probed by
 * pixel. The town generator hands its grid to the general builder. Both conversions put the
 * ground's origin at (0, 0), so they suit only pictures drawn with that origin.
 */
#include "paint_fixture.hpp"

#include <cmath>

#include "paint/ground.hpp"

namespace velmora::paint {

// Junctions keep the order of the points, so a road's pair holds indices into them.
CityDescription CityOf(const std::vector<QPoint>& points,
                       const std::vector<std::pair<int, int>>& roads, QSize size) {
    CityDescription city;
    for (const QPoint& p : points) {
        city.junctions.push_back({p.x(), p.y(), {}});
    }
    for (const auto& [a, b] : roads) {
        city.roads.push_back({a, b});
    }
    city.mapWidth = size.width();
    city.mapHeight = size.height();
    return city;
}

CityDescription OddTown(int columns, int rows) {
    // East runs down to the right, South down to the left; the jitter is
    // far too small to move a neighbour into another heading.
    static const int kJitter[] = {17, -23, 5, 29, -11, -31, 13, 2, -19, 25, -7, 21};
    std::vector<QPoint> points;
    std::vector<std::pair<int, int>> roads;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int i = r * columns + c;
            // The shift by 5 gives x and y different jitter: junction 0 lands at (200 + 17, 140 -
            // 31) = (217, 109).
            points.emplace_back(200 + 210 * c - 70 * r + kJitter[i % 12],
                                140 + 45 * c + 175 * r + kJitter[(i + 5) % 12]);
            if (c + 1 < columns) {
                roads.emplace_back(i, i + 1);
            }
            if (r + 1 < rows) {
                roads.emplace_back(i, i + columns);
            }
        }
    }
    CityDescription city = CityOf(points, roads, {0, 0});
    // With a size of 0, MapSizeOf fits the map to the junctions.
    city.mapWidth = 0;
    city.mapHeight = 0;
    return city;
}

QPoint PixelOf(QPointF world) {
    const QPointF screen = CGround(QPointF(0, 0)).Screen(world);
    // Floor keeps -0.5 in pixel -1, where a bare cast would give 0.
    return QPoint(static_cast<int>(std::floor(screen.x())),
                  static_cast<int>(std::floor(screen.y())));
}

QPointF GroundOf(QPoint pixel) {
    return CGround(QPointF(0, 0)).World(QPointF(pixel));
}

bool Shows(const QImage& image, QPoint at, const QColor& colour) {
    // A point outside the image counts as not showing the colour and is never read.
    return image.rect().contains(at) && image.pixel(at) == colour.rgb();
}

} // namespace velmora::paint
