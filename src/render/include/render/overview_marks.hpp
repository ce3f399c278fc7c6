#pragma once

#include <QLineF>
#include <QPainter>
#include <QTransform>
#include <vector>

#include "render/legend_box.hpp"
#include "sim/junction.hpp"

namespace velmora {

// The far-out picture of the city: roads as thin lines, every junction as a
// dot in the colour of its light, every car as a small square in the colour of
// what its automaton is doing. Marks keep their size in device pixels at any
// scale, and go straight into the pixels when the device is a picture, so a
// hundred thousand cars cost little.
class COverviewMarks {
  public:
    explicit COverviewMarks(QPainter& painter);

    // Queues the roads from `junction` to its neighbours, each road once.
    void AddRoads(const Junction& junction, const std::vector<Junction>& junctions);
    void DrawRoads();
    void MarkCar(int x, int y, int state);
    void MarkJunction(const Junction& junction);

    static QRgb CarColour(int state);
    static QRgb LightColour(const Junction& junction);
    // What the marks' colours mean: the cars' states, then the lights.
    static Legend Key();
    // What the lights' colours mean, one row per colour.
    static std::vector<LegendRow> LightKey();

  private:
    void Mark(int x, int y, int size, QRgb colour);

    QPainter& m_painter;
    QTransform m_toDevice;
    QImage* m_pixels = nullptr; // the device, when the painter draws into a picture
    std::vector<QLineF> m_roads;
};

} // namespace velmora
