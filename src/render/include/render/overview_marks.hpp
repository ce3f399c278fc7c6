#pragma once

#include <QLineF>
#include <QPainter>
#include <QTransform>
#include <vector>

#include "render/legend_box.hpp"
#include "render/scene_frame.hpp"
#include "sim/junction.hpp"

namespace velmora {

// The far-out picture of the city: roads as thin lines, every junction as a
// dot in the colour of its light, every car as a small square in the colour of
// what its automaton is doing. Marks keep their size in device pixels at any
// scale, and go straight into the pixels when the device is a picture, so a
// hundred thousand cars cost little.
class COverviewMarks {
  public:
    // A mark's top-left corner on the device and its colour.
    struct DeviceMark {
        int32_t left;
        int32_t top;
        QRgb colour;
    };
    // The cars' marks sorted into bands of rows, by chunk of the fleet and
    // band; kept from one picture to the next, so that their memory is not
    // taken anew for every repaint.
    using SortedMarks = std::vector<std::vector<std::vector<DeviceMark>>>;

    // `sorted` may be null, when the marks take their memory for themselves.
    explicit COverviewMarks(QPainter& painter, SortedMarks* sorted = nullptr);

    // Queues the roads from `junction` to its neighbours, each road once.
    void AddRoads(const Junction& junction, const std::vector<Junction>& junctions);
    void DrawRoads();
    // Marks every car that lies in `area` (map pixels), later cars over
    // earlier ones. Many cars are marked on several threads, each filling
    // bands of rows of its own; the picture is the same on any number.
    void MarkCars(const std::vector<FrameCar>& cars, const QRect& area);
    // The junction's dot in the colour of its light showing `phase`.
    void MarkJunction(const Junction& junction, int phase);

    static QRgb CarColour(int state);
    static QRgb LightColour(const Junction& junction);
    // What the marks' colours mean: the cars' states, then the lights.
    static Legend Key();
    // What the lights' colours mean, one row per colour.
    static std::vector<LegendRow> LightKey();

  private:
    QPoint Corner(int x, int y, int size) const;
    void Mark(int x, int y, int size, QRgb colour);
    // The roads straight into the picture's pixels.
    void FillRoads();
    void FillRows(const DeviceMark& mark, int size, int first, int last);
    // The marks of the cars in `area` straight into the picture's pixels.
    void FillCarMarks(const std::vector<FrameCar>& cars, const QRect& area);
    void SortCarMarks(const std::vector<FrameCar>& cars, std::size_t begin, std::size_t end,
                      const QRect& area, const std::vector<int>& bandOfRow,
                      std::vector<std::vector<DeviceMark>>& byBand) const;

    QPainter& m_painter;
    QTransform m_toDevice;
    QImage* m_pixels = nullptr; // the device, when the painter draws into a picture
    uchar* m_bits = nullptr;    // its pixels
    qsizetype m_stride = 0;
    int m_width = 0;
    int m_height = 0;
    std::vector<QLineF> m_roads;
    SortedMarks m_ownSorted;
    SortedMarks* m_sorted;
};

} // namespace velmora
