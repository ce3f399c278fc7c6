#include "render/inspect_overlay.hpp"

#include <QFontMetrics>
#include <QPainterPath>
#include <cmath>

#include "render/car_placement.hpp"
#include "sim/directions.hpp"
#include "sim/road_rules.hpp"

namespace velmora {
namespace {

constexpr int kBadgeRadius = 6;
constexpr int kRingRadius = 21;
constexpr int kCarReach = 30; // a car's picture and its marks lie within this of its centre
// Offsets that put a point on the right-hand lane of its heading, as cars are drawn.
constexpr int kLaneX[4] = {5, -5, -5, 5};
constexpr int kLaneY[4] = {5, 5, -5, -5};

const QColor kSelection(255, 214, 10);
const QColor kBlocker(224, 49, 49);
const QColor kHalo(255, 255, 255, 220);

bool Drawn(const CCar& car) {
    return car.m_drawX != CCar::kNotDrawn;
}

QPoint Centre(const CCar& car) {
    return {car.m_drawX, car.m_drawY};
}

bool Near(const CCar& car, const QRect& area) {
    return Drawn(car) && area.adjusted(-kCarReach, -kCarReach, kCarReach, kCarReach)
                             .contains(car.m_drawX, car.m_drawY);
}

// A point `distance` pixels along the car's edge, on its lane.
QPointF LanePoint(const CWorld& world, const CCar& car, double distance) {
    const Junction& from = world.m_junctions[car.m_from];
    const Junction& to = world.m_junctions[car.m_to];
    const double length = std::max(1, car.EdgeLength());
    const double t = distance / length;
    const int h = car.Heading();
    return {from.x + (to.x - from.x) * t + kLaneX[h], from.y + (to.y - from.y) * t + kLaneY[h]};
}

// Text on a pale rounded patch, so it reads on any part of the map.
void DrawTag(QPainter& painter, const QPointF& at, const QString& text, const QColor& ink) {
    const QFontMetrics metrics(painter.font());
    QRectF box = metrics.boundingRect(text);
    box.moveCenter(at);
    box.adjust(-3, -1, 3, 1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kHalo);
    painter.drawRoundedRect(box, 3, 3);
    painter.setPen(ink);
    painter.drawText(box, Qt::AlignCenter, text);
}

QFont SmallBoldFont(const QPainter& painter, int pixels) {
    QFont font = painter.font();
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

} // namespace

QColor ReasonColour(Reason reason) {
    static const QColor colours[kReasonCount] = {
        QColor(47, 158, 68),   // driving: green
        QColor(245, 135, 0),   // car-ahead: orange
        QColor(116, 192, 252), // approaching: light blue
        QColor(52, 58, 64),    // dead-end: near black
        QColor(224, 49, 49),   // red-light: red
        QColor(190, 75, 219),  // yielding: violet
        QColor(252, 196, 25),  // ready: yellow
        QColor(28, 79, 214),   // turning: dark blue
        QColor(173, 181, 189), // unknown: grey
    };
    return colours[static_cast<int>(reason)];
}

QString ReasonLabel(Reason reason) {
    static const char* const labels[kReasonCount] = {
        "Driving",
        "Waiting behind a car",
        "Approaching a junction",
        "Dead end",
        "Red light",
        "Giving way",
        "Ready to go",
        "Turning",
        "Unknown state",
    };
    return QString::fromUtf8(labels[static_cast<int>(reason)]);
}

void DrawReasonBadges(QPainter& painter, const CWorld& world,
                      const std::vector<Explanation>& explanations, const QRect& area) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5));
    const int cars = std::min<int>(world.m_cars.size(), static_cast<int>(explanations.size()));
    for (int i = 0; i < cars; ++i) {
        const CCar& car = world.m_cars[i];
        if (Near(car, area)) {
            painter.setBrush(ReasonColour(explanations[i].reason));
            painter.drawEllipse(Centre(car), kBadgeRadius, kBadgeRadius);
        }
    }
    painter.restore();
}

void DrawCarNumbers(QPainter& painter, const CWorld& world, const QRect& area) {
    painter.save();
    painter.setFont(SmallBoldFont(painter, 10));
    for (int i = 0; i < world.m_cars.size(); ++i) {
        const CCar& car = world.m_cars[i];
        if (Near(car, area)) {
            DrawTag(painter, Centre(car) + QPointF(0, -19), QString::number(i), Qt::black);
        }
    }
    painter.restore();
}

void DrawSelection(QPainter& painter, const CWorld& world, int car, int blocker) {
    if (car < 0 || car >= world.m_cars.size() || !Drawn(world.m_cars[car])) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const QPoint centre = Centre(world.m_cars[car]);
    if (blocker >= 0 && blocker < world.m_cars.size() && Drawn(world.m_cars[blocker])) {
        const QPoint other = Centre(world.m_cars[blocker]);
        painter.setPen(QPen(kBlocker, 3, Qt::DashLine, Qt::RoundCap));
        painter.drawLine(centre, other);
        painter.setPen(QPen(kBlocker, 2.5));
        painter.drawEllipse(other, kRingRadius - 4, kRingRadius - 4);
    }
    painter.setPen(QPen(QColor(0, 0, 0, 160), 6));
    painter.drawEllipse(centre, kRingRadius, kRingRadius);
    painter.setPen(QPen(kSelection, 3.5));
    painter.drawEllipse(centre, kRingRadius, kRingRadius);
    painter.restore();
}

void DrawRules(QPainter& painter, const CWorld& world, int index) {
    if (index < 0 || index >= world.m_cars.size()) {
        return;
    }
    const CCar& car = world.m_cars[index];
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(SmallBoldFont(painter, 10));
    // Along the edge only while the car drives on it; a turning car is inside
    // the junction, which the last mark shows.
    if (car.m_state >= CarState::Driving && car.m_state <= CarState::AtStopLine) {
        const double length = car.EdgeLength();
        const QPointF zoneStart = LanePoint(world, car, length - kApproachZone);
        const QPointF junction = LanePoint(world, car, length);
        painter.setPen(QPen(QColor(28, 126, 214, 110), 12, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(zoneStart, junction);
        const QPointF stop = LanePoint(world, car, length - kStopLine);
        const QPointF along = (junction - zoneStart) / std::max(1.0, double(kApproachZone));
        const QPointF across(-along.y() * 12, along.x() * 12);
        // On the other side of the lane from the stop line's and the gap's
        // tags, which it would cover when the car is in the zone.
        DrawTag(painter, zoneStart - across * 2.2, QStringLiteral("approach zone 60 px"),
                QColor(24, 100, 171));
        painter.setPen(QPen(kBlocker, 4, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(stop - across, stop + across);
        DrawTag(painter, stop + across * 2.2, QStringLiteral("stop line 25 px"), kBlocker);

        const QPointF from = LanePoint(world, car, car.m_distance);
        const QPointF to = LanePoint(world, car, car.m_distance + kCarGap);
        painter.setPen(QPen(QColor(245, 135, 0), 3, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(from + across * 0.9, to + across * 0.9);
        painter.drawLine(to, to + across * 1.4);
        DrawTag(painter, (from + to) / 2 + across * 2.0, QStringLiteral("gap 40 px"),
                QColor(179, 90, 0));
    }
    if (car.HoldsJunction() && car.m_heldJunction >= 0 &&
        car.m_heldJunction < static_cast<int>(world.m_junctions.size())) {
        const Junction& held = world.m_junctions[car.m_heldJunction];
        painter.setPen(QPen(QColor(190, 75, 219), 3, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPoint(held.x, held.y), 46, 46);
        DrawTag(painter, QPointF(held.x, held.y + 56),
                QStringLiteral("held junction %1").arg(car.m_heldJunction), QColor(130, 40, 160));
    }
    painter.restore();
}

ReasonCounts CountReasons(const std::vector<Explanation>& explanations) {
    ReasonCounts counts{};
    for (const Explanation& e : explanations) {
        ++counts[static_cast<int>(e.reason)];
    }
    return counts;
}

void DrawReasonLegend(QPainter& painter, const QPoint& corner, const ReasonCounts& counts) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int row = metrics.height() + 4;
    int labelWidth = 0;
    int countWidth = metrics.horizontalAdvance(QStringLiteral("0"));
    for (int r = 0; r < kReasonCount; ++r) {
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(ReasonLabel(Reason(r))));
        countWidth = std::max(countWidth, metrics.horizontalAdvance(QString::number(counts[r])));
    }
    const QString title = QStringLiteral("Cars by reason");
    const int width =
        std::max(24 + labelWidth + 16 + countWidth, metrics.horizontalAdvance(title)) + 20;
    const QRect box(corner, QSize(width, row * (kReasonCount + 1) + 14));
    painter.setPen(QPen(QColor(0, 0, 0, 90), 1));
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRoundedRect(box, 6, 6);
    int y = box.top() + 8;
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    painter.drawText(QRect(box.left() + 10, y, width - 20, row), Qt::AlignVCenter, title);
    painter.setFont(font);
    for (int r = 0; r < kReasonCount; ++r) {
        y += row;
        const QRect line(box.left() + 10, y, width - 20, row);
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(ReasonColour(Reason(r)));
        painter.drawEllipse(QPoint(line.left() + 7, line.center().y() + 1), kBadgeRadius,
                            kBadgeRadius);
        painter.setPen(counts[r] == 0 ? QColor(134, 142, 150) : QColor(Qt::black));
        painter.drawText(line.adjusted(24, 0, 0, 0), Qt::AlignVCenter, ReasonLabel(Reason(r)));
        painter.drawText(line, Qt::AlignVCenter | Qt::AlignRight, QString::number(counts[r]));
    }
    painter.restore();
}

} // namespace velmora
