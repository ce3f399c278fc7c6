#include "render/overview_marks.hpp"

#include <QImage>
#include <algorithm>
#include <utility>

#include "sim/car_status.hpp"
#include "sim/directions.hpp"

namespace velmora {

namespace {

constexpr int kCarMark = 3;
constexpr int kJunctionMark = 5;
constexpr QRgb kRoadColour = 0xFF9EA3A6;

} // namespace

COverviewMarks::COverviewMarks(QPainter& painter)
    : m_painter(painter), m_toDevice(painter.combinedTransform()) {
    auto* image = dynamic_cast<QImage*>(painter.device());
    if (image != nullptr && image->depth() == 32 && m_toDevice.type() <= QTransform::TxScale) {
        m_pixels = image;
    }
}

void COverviewMarks::AddRoads(const Junction& junction, const std::vector<Junction>& junctions) {
    // A road joins two junctions; the one that lies further East or North
    // draws it, so it is drawn once.
    for (int slot : {Heading::North, Heading::East}) {
        if (const int n = junction.next[slot]; n >= 0 && n < static_cast<int>(junctions.size())) {
            m_roads.emplace_back(junction.x, junction.y, junctions[n].x, junctions[n].y);
        }
    }
}

void COverviewMarks::DrawRoads() {
    QPen pen(QColor::fromRgb(kRoadColour));
    pen.setCosmetic(true);
    m_painter.save();
    m_painter.setPen(pen);
    m_painter.drawLines(m_roads.data(), static_cast<int>(m_roads.size()));
    m_painter.restore();
    m_roads.clear();
}

QRgb COverviewMarks::CarColour(int state) {
    const StatusEntry* entry = StateEntry(state);
    return entry != nullptr ? entry->colour : 0xFFFFFFFF;
}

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

void COverviewMarks::MarkCar(int x, int y, int state) {
    Mark(x, y, kCarMark, CarColour(state));
}

Legend COverviewMarks::Key() {
    Legend key{.title = QStringLiteral("Far out"), .rows = {}};
    key.rows.push_back({.marker = LegendRow::kHeading, .label = QStringLiteral("Cars")});
    for (int state = 0; state < CarState::Count; ++state) {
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

void COverviewMarks::MarkJunction(const Junction& junction) {
    Mark(junction.x, junction.y, kJunctionMark, LightColour(junction));
}

void COverviewMarks::Mark(int x, int y, int size, QRgb colour) {
    const QPointF centre = m_toDevice.map(QPointF(x, y));
    const int left = static_cast<int>(centre.x()) - size / 2;
    const int top = static_cast<int>(centre.y()) - size / 2;
    if (m_pixels == nullptr) {
        m_painter.save();
        m_painter.resetTransform();
        m_painter.fillRect(left, top, size, size, QColor::fromRgb(colour));
        m_painter.restore();
        return;
    }
    const int x0 = std::max(left, 0);
    const int x1 = std::min(left + size, m_pixels->width());
    for (int row = std::max(top, 0); row < std::min(top + size, m_pixels->height()); ++row) {
        auto* line = reinterpret_cast<QRgb*>(m_pixels->scanLine(row));
        std::fill(line + x0, line + std::max(x0, x1), colour);
    }
}

} // namespace velmora
