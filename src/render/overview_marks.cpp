/*
 * Draws the far-out view: roads as lines one pixel wide, cars and junctions as small squares
 * coloured by state. If the painter's device is a 32-bit QImage and the transform at most moves
 * and scales, pixels are written straight into the image, by several threads when there is much to
 * draw; otherwise everything goes through the painter. Roads are gathered first and appear only
 * when DrawRoads is called, so marks meant to lie over them must come after it. Marks keep their
 * size in device pixels at every scale. The legend uses the marks' own colour functions.
 */
#include "render/overview_marks.hpp"

#include <QImage>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "parallel_chunks.hpp"
#include "render/car_placement.hpp"
#include "sim/car_status.hpp"
#include "sim/directions.hpp"

namespace velmora {

namespace {

// Sides in device pixels. Odd sizes centre exactly: Corner takes off size / 2, so 3 leaves one
// pixel on each side of the middle and 5 leaves two.
constexpr int kCarMark = 3;
constexpr int kJunctionMark = 5;
constexpr QRgb kRoadColour = 0xFF9EA3A6;

} // namespace

// A caller that draws again and again can pass its own `sorted` buffers to reuse their memory. The
// transform is taken here, so later changes to the painter's transform do not move the marks.
COverviewMarks::COverviewMarks(QPainter& painter, SortedMarks* sorted)
    : m_painter(painter), m_toDevice(painter.combinedTransform()),
      m_sorted(sorted != nullptr ? sorted : &m_ownSorted) {
    auto* image = dynamic_cast<QImage*>(painter.device());
    // With 32 bits a pixel is one QRgb store, and without rotation or shear x and y map
    // independently, which Corner relies on.
    if (image != nullptr && image->depth() == 32 && m_toDevice.type() <= QTransform::TxScale) {
        m_pixels = image;
        // Taken once: bits() and scanLine() may detach, which threads must not.
        m_bits = image->bits();
        m_stride = image->bytesPerLine();
        m_width = image->width();
        m_height = image->height();
    }
}

void COverviewMarks::AddRoads(const Junction& junction, const std::vector<Junction>& junctions) {
    // A road joins two junctions; the one that lies further East or North
    // draws it, so it is drawn once.
    for (int slot : {Heading::North, Heading::East}) {
        // A negative entry means that no road leaves that way; the upper bound keeps an index past
        // the list from being read.
        if (const int n = junction.next[slot]; n >= 0 && n < static_cast<int>(junctions.size())) {
            m_roads.emplace_back(junction.x, junction.y, junctions[n].x, junctions[n].y);
        }
    }
}

// Both paths empty the list, so another call draws only the roads added since.
void COverviewMarks::DrawRoads() {
    if (m_pixels != nullptr) {
        FillRoads();
        m_roads.clear();
        return;
    }
    // A cosmetic pen stays one device pixel wide; otherwise the line would shrink with the scale.
    QPen pen(QColor::fromRgb(kRoadColour));
    pen.setCosmetic(true);
    m_painter.save();
    m_painter.setPen(pen);
    m_painter.drawLines(m_roads.data(), static_cast<int>(m_roads.size()));
    m_painter.restore();
    m_roads.clear();
}

namespace {

// a / n rounded to the nearest whole number, halves away from zero; n > 0.
int64_t RoundedDiv(int64_t a, int64_t n) {
    // Division truncates towards zero, so the sign is taken out before n is added: 5 / 2 gives 12
    // / 4 = 3, and -5 / 2 gives -3.
    return a >= 0 ? (2 * a + n) / (2 * n) : -((-2 * a + n) / (2 * n));
}

} // namespace

// One pixel a step along the longer axis, each pixel found from the road's
// ends alone: the rows are split among threads, and a road crossing several
// threads' rows is drawn the same as by one.
void COverviewMarks::FillRoads() {
    struct DeviceLine {
        int x0, y0, x1, y1;
    };
    std::vector<DeviceLine> lines;
    lines.reserve(m_roads.size());
    for (const QLineF& road : m_roads) {
        // Size 0 takes nothing off, so a road ends on the middle pixel of its junction's mark.
        const QPoint a = Corner(static_cast<int>(road.x1()), static_cast<int>(road.y1()), 0);
        const QPoint b = Corner(static_cast<int>(road.x2()), static_cast<int>(road.y2()), 0);
        lines.push_back({a.x(), a.y(), b.x(), b.y()});
    }
    const std::size_t threads = lines.size() < kRoadsPerDrawingThread ? 1 : DrawingThreads();
    // Every thread walks the whole list but writes only its own rows, so no pixel is shared. The
    // order of the roads does not matter, as they have one colour.
    ForEachChunk(static_cast<std::size_t>(m_height), 1, threads,
                 [&](std::size_t begin, std::size_t end, std::size_t) {
                     const int first = static_cast<int>(begin);
                     const int last = static_cast<int>(end);
                     for (const DeviceLine& line : lines) {
                         if (std::max(line.y0, line.y1) < first ||
                             std::min(line.y0, line.y1) >= last) {
                             continue;
                         }
                         const int64_t dx = line.x1 - line.x0;
                         const int64_t dy = line.y1 - line.y0;
                         // At least 1, so a road whose ends fall on the same pixel still draws it
                         // and nothing is divided by zero.
                         const int64_t n = std::max<int64_t>({std::abs(dx), std::abs(dy), 1});
                         // From (0, 0) to (4, 2), n is 4 and the rows for t = 0 to 4 are 0, 1, 1,
                         // 2, 2. Starting from the ends at each step, not adding up a slope, is
                         // what makes the pixels independent of the split into rows.
                         for (int64_t t = 0; t <= n; ++t) {
                             const int x = line.x0 + static_cast<int>(RoundedDiv(dx * t, n));
                             const int y = line.y0 + static_cast<int>(RoundedDiv(dy * t, n));
                             if (y >= first && y < last && x >= 0 && x < m_width) {
                                 reinterpret_cast<QRgb*>(m_bits + y * m_stride)[x] = kRoadColour;
                             }
                         }
                     }
                 });
}

QRgb COverviewMarks::CarColour(int state) {
    const StatusEntry* entry = StateEntry(state);
    return entry != nullptr ? entry->colour : 0xFFFFFFFF;
}

// The colour speaks for north–south: its green is green, and green for east–west is red. Phases
// not named here, both yellows among them, come out yellow.
QRgb COverviewMarks::LightColour(const Junction& junction) {
    if (junction.kind == -1 || junction.phase == kDarkPhase) {
        return 0xFF5A5F63;
    }
    switch (junction.phase) {
    case LightPhase::GreenNorthSouth:
        return 0xFF2FD25A;
    case LightPhase::GreenEastWest:
        return 0xFFE23B3B;
    default:
        return 0xFFF2C12E;
    }
}

Legend COverviewMarks::Key() {
    Legend key{.title = QStringLiteral("Far out"), .rows = {}};
    key.rows.push_back({.marker = LegendRow::kHeading, .label = QStringLiteral("Cars")});
    for (int state = 0; state < CarState::Count; ++state) {
        // StateEntry must have an entry for each state below CarState::Count, since the label is
        // read without a check.
        const std::string_view label = StateEntry(state)->label;
        key.rows.push_back(
            {.marker = LegendRow::kSquare,
             .colour = QColor::fromRgba(CarColour(state)),
             .label = QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()))});
    }
    key.rows.push_back({.marker = LegendRow::kHeading, .label = QStringLiteral("Lights")});
    for (LegendRow& row : LightKey()) {
        key.rows.push_back(std::move(row));
    }
    return key;
}

std::vector<LegendRow> COverviewMarks::LightKey() {
    // One junction serves all rows, because LightColour reads only its kind and phase.
    Junction light;
    const auto lightRow = [&light](int kind, int phase, const char* label) {
        light.kind = kind;
        light.phase = phase;
        return LegendRow{.marker = LegendRow::kSquare,
                         .colour = QColor::fromRgba(LightColour(light)),
                         .label = QString::fromUtf8(label)};
    };
    return {lightRow(0, LightPhase::GreenNorthSouth, "green north–south"),
            lightRow(0, LightPhase::GreenEastWest, "green east–west"),
            lightRow(0, LightPhase::YellowNorthSouth, "yellow, changing"),
            lightRow(-1, 0, "no lights")};
}

void COverviewMarks::MarkJunction(const Junction& junction, int phase) {
    // The copy carries the caller's phase, so the light can be that of a frame taken earlier than
    // the junction's present state.
    Junction shown = junction;
    shown.phase = phase;
    Mark(junction.x, junction.y, kJunctionMark, LightColour(shown));
}

void COverviewMarks::MarkCars(const std::vector<FrameCar>& cars, const QRect& area) {
    if (m_pixels != nullptr) {
        FillCarMarks(cars, area);
        return;
    }
    for (const FrameCar& car : cars) {
        if (area.contains(car.cx, car.cy)) {
            Mark(car.cx, car.cy, kCarMark, CarColour(car.state));
        }
    }
}

// Two passes: chunks of the fleet sort their marks into bands of rows, in
// fleet order; then each band's rows are filled from the chunks in turn, so a
// later car covers an earlier one as it would on one thread.
void COverviewMarks::FillCarMarks(const std::vector<FrameCar>& cars, const QRect& area) {
    const std::size_t threads = cars.size() < kCarsPerDrawingThread ? 1 : DrawingThreads();
    // Rounded up so that the bands cover every row: 1001 rows on 8 threads give bands of 126, the
    // last with 119. With fewer rows than threads the later bands are empty.
    const int bandRows = std::max<int>(1, (m_height + threads - 1) / threads);
    // Looked up for each mark in place of a division. It has at least one entry, so that the last
    // row's index is not negative.
    std::vector<int> bandOfRow(static_cast<std::size_t>(std::max(m_height, 1)));
    for (int row = 0; row < static_cast<int>(bandOfRow.size()); ++row) {
        bandOfRow[row] = row / bandRows;
    }
    SortedMarks& sorted = *m_sorted;
    // One list for each pair of chunk and band. They are cleared, not rebuilt, so they keep their
    // memory from frame to frame; marks left from the last frame would be drawn again.
    sorted.resize(threads);
    for (auto& byBand : sorted) {
        byBand.resize(threads);
        for (auto& marks : byBand) {
            marks.clear();
        }
    }
    // Fewer chunks than threads may run: 150000 cars make at most two. The lists of the others
    // stay empty.
    ForEachChunk(cars.size(), kCarsPerDrawingThread, threads,
                 [&](std::size_t begin, std::size_t end, std::size_t chunk) {
                     SortCarMarks(cars, begin, end, area, bandOfRow, sorted[chunk]);
                 });
    // A count equal to the thread number gives each call exactly one band. This pass must wait for
    // the first to return, as each band reads the lists of all chunks.
    ForEachChunk(threads, 1, threads, [&](std::size_t band, std::size_t, std::size_t) {
        const int first = static_cast<int>(band) * bandRows;
        const int last = std::min(m_height, first + bandRows);
        for (const auto& byBand : sorted) {
            for (const DeviceMark& mark : byBand[band]) {
                FillRows(mark, kCarMark, first, last);
            }
        }
    });
}

void COverviewMarks::SortCarMarks(const std::vector<FrameCar>& cars, std::size_t begin,
                                  std::size_t end, const QRect& area,
                                  const std::vector<int>& bandOfRow,
                                  std::vector<std::vector<DeviceMark>>& byBand) const {
    // The extra last entry serves every state outside the known range, so one lookup covers all
    // cars.
    std::array<QRgb, CarState::Count + 1> colours{};
    for (int state = 0; state <= CarState::Count; ++state) {
        colours[state] = CarColour(state);
    }
    const int lastRow = static_cast<int>(bandOfRow.size()) - 1;
    for (std::size_t i = begin; i < end; ++i) {
        const FrameCar& car = cars[i];
        if (car.cx < area.left() || car.cx > area.right() || car.cy < area.top() ||
            car.cy > area.bottom()) {
            continue;
        }
        const QPoint corner = Corner(car.cx, car.cy, kCarMark);
        const int top = corner.y();
        // A mark partly above the picture is kept: with top -2 its third row is row 0, while -3 is
        // wholly outside.
        if (top > lastRow || top + kCarMark <= 0) {
            continue;
        }
        const bool known = car.state >= 0 && car.state < CarState::Count;
        const DeviceMark mark{corner.x(), top, colours[known ? car.state : CarState::Count]};
        const int first = bandOfRow[std::max(top, 0)];
        const int last = bandOfRow[std::min(top + kCarMark - 1, lastRow)];
        // A mark across a border goes to each band it touches, and FillRows cuts it to that band's
        // rows. With bands of 125 rows, top 124 covers rows 124 to 126 and lands in bands 0 and 1.
        for (int band = first; band <= last; ++band) {
            byBand[band].push_back(mark);
        }
    }
}

QPoint COverviewMarks::Corner(int x, int y, int size) const {
    if (m_pixels != nullptr) {
        // A picture's painter at most scales and moves: the sums that
        // QTransform::map makes then, without its call.
        const double cx = m_toDevice.m11() * x + m_toDevice.dx();
        const double cy = m_toDevice.m22() * y + m_toDevice.dy();
        // The centre is cut to a whole pixel before half the size comes off: 10.75 becomes 10, and
        // a mark of 3 starts at 9. The painter's path below rounds the same way.
        return {static_cast<int>(cx) - size / 2, static_cast<int>(cy) - size / 2};
    }
    const QPointF centre = m_toDevice.map(QPointF(x, y));
    return {static_cast<int>(centre.x()) - size / 2, static_cast<int>(centre.y()) - size / 2};
}

void COverviewMarks::Mark(int x, int y, int size, QRgb colour) {
    const QPoint corner = Corner(x, y, size);
    FillRows({corner.x(), corner.y(), colour}, size, 0, m_height);
}

// The mark's pixels in rows first..last-1 of the picture; without a picture,
// the whole mark through the painter.
void COverviewMarks::FillRows(const DeviceMark& mark, int size, int first, int last) {
    const int left = mark.left;
    const int top = mark.top;
    const QRgb colour = mark.colour;
    if (m_pixels == nullptr) {
        m_painter.save();
        // The corner is already in device pixels; with the transform left on it would be mapped
        // twice.
        m_painter.resetTransform();
        m_painter.fillRect(left, top, size, size, QColor::fromRgb(colour));
        m_painter.restore();
        return;
    }
    const int x0 = std::max(left, 0);
    const int x1 = std::min(left + size, m_width);
    for (int row = std::max(top, first); row < std::min(top + size, last); ++row) {
        auto* line = reinterpret_cast<QRgb*>(m_bits + row * m_stride);
        // A mark wholly left or right of the picture has x1 below x0; the maximum turns that into
        // an empty range.
        std::fill(line + x0, line + std::max(x0, x1), colour);
    }
}

} // namespace velmora
