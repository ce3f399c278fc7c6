/*
 * Turns the state of cars into marks over the map. Badges, numbers, stacks and the selection use
 * the position that drawing the scene left in m_drawX and m_drawY, and skip cars without one. The
 * rule marks are computed from the car's edge and distance instead: Measure feeds both
 * DrawRuleMarks, which paints in map pixels, and LayOutRuleTags, whose boxes PaintRuleTags later
 * paints in screen pixels. The two must agree on how far each mark reaches from the lane, or tags
 * land on their own marks.
 */
#include "render/inspect_overlay.hpp"

#include <QFontMetrics>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "render/car_placement.hpp"
#include "render/legend_box.hpp"
#include "sim/car_status.hpp"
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

// m_drawX alone carries the "not drawn" sentinel, so this must hold before Centre is used;
// otherwise the sentinel would pass for a coordinate.
bool Drawn(const CCar& car) {
    return car.m_drawX != CCar::kNotDrawn;
}

QPoint Centre(const CCar& car) {
    return {car.m_drawX, car.m_drawY};
}

// The area is grown by kCarReach on each side, because a car centred just outside can still have
// marks reaching in. With a left edge at x = 100, a car at x = 75 counts and one at x = 65 does
// not.
bool Near(const CCar& car, const QRect& area) {
    return Drawn(car) && area.adjusted(-kCarReach, -kCarReach, kCarReach, kCarReach)
                             .contains(car.m_drawX, car.m_drawY);
}

// A point `distance` pixels along the car's edge, on its lane.
QPointF LanePoint(const CWorld& world, const CCar& car, double distance) {
    const Junction& from = world.m_junctions[car.m_from];
    const Junction& to = world.m_junctions[car.m_to];
    // At least 1, so an edge of length zero does not divide by zero below.
    const double length = std::max(1, car.EdgeLength());
    // Not clamped to 0..1: on a 40 px edge a distance of -20 gives t = -0.5, a point before the
    // edge's start. Measure relies on this for edges shorter than the approach zone.
    const double t = distance / length;
    const int h = car.Heading();
    return {from.x + (to.x - from.x) * t + kLaneX[h], from.y + (to.y - from.y) * t + kLaneY[h]};
}

// The box of a tag centred on `at`.
QRectF TagBox(const QFontMetricsF& metrics, const QPointF& at, const QString& text) {
    // boundingRect lies around the text's baseline origin, so only its size matters here and
    // moveCenter sets the place. The metrics must come from the font the text is painted with, or
    // it will not fit the box.
    QRectF box = metrics.boundingRect(text);
    box.moveCenter(at);
    return box.adjusted(-3, -1, 3, 1);
}

// Text on a pale rounded patch, so it reads on any part of the map.
void PaintTag(QPainter& painter, const QRectF& box, const QString& text, const QColor& ink) {
    // No pen, so the patch gets no outline. The painter keeps the changed pen and brush, which is
    // why callers wrap this in save and restore.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kHalo);
    painter.drawRoundedRect(box, 3, 3);
    painter.setPen(ink);
    painter.drawText(box, Qt::AlignCenter, text);
}

// Sets a pixel size, not a point size, so the text does not scale with the device's resolution.
// Applying it twice with the same size changes nothing.
QFont SmallBoldFont(const QFont& base, int pixels) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

} // namespace

QColor ReasonColour(Reason reason) {
    // fromRgba keeps the alpha byte of the entry's colour, which QColor's constructor from a QRgb
    // would ignore.
    return QColor::fromRgba(ReasonEntry(reason).colour);
}

QString ReasonLabel(Reason reason) {
    const std::string_view label = ReasonEntry(reason).label;
    // A string_view need not end in a zero byte, so the length is passed along.
    return QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
}

void DrawReasonBadges(QPainter& painter, const CWorld& world,
                      const std::vector<Explanation>& explanations, const QRect& area) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5));
    // Explanation i belongs to car i. The lists can differ in length, for example when cars were
    // added after the explanations were made; cars past the shorter list get no badge.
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

std::vector<CarNumberTag> CarNumberTags(const CWorld& world, const QRect& area, int raised,
                                        const QFont& font) {
    // Applies CarNumberFont itself, so callers may pass either the base font or one already
    // converted, as DrawCarNumbers does.
    const QFontMetricsF metrics(CarNumberFont(font));
    std::vector<CarNumberTag> tags;
    for (int i = 0; i < world.m_cars.size(); ++i) {
        const CCar& car = world.m_cars[i];
        if (Near(car, area)) {
            // The selected car's number goes above its ring, which would hide it.
            const double above = i == raised ? kRingRadius + 10 : 19;
            const QString number = QString::number(i);
            // A car's number is its index in m_cars. A car drawn at (100, 100) gets its tag
            // centred at (100, 81), or at (100, 69) when raised; a `raised` of -1 matches no car.
            tags.push_back({TagBox(metrics, Centre(car) - QPointF(0, above), number), number});
        }
    }
    return tags;
}

QFont CarNumberFont(const QFont& base) {
    return SmallBoldFont(base, 10);
}

void DrawCarNumbers(QPainter& painter, const CWorld& world, const QRect& area, int raised) {
    painter.save();
    painter.setFont(CarNumberFont(painter.font()));
    for (const CarNumberTag& tag : CarNumberTags(world, area, raised, painter.font())) {
        PaintTag(painter, tag.box, tag.text, Qt::black);
    }
    painter.restore();
}

std::vector<CarStack> FindCarStacks(const CWorld& world, const QRect& area) {
    std::vector<std::pair<int, int>> spots;
    for (const CCar& car : world.m_cars) {
        if (Near(car, area)) {
            spots.emplace_back(car.m_drawX, car.m_drawY);
        }
    }
    // Sorting brings equal positions together, so one pass over the runs finds every stack,
    // ordered by x and then y. Spots (5, 5), (9, 2), (5, 5) become a run of two and a run of one,
    // giving a single stack of 2 at (5, 5). Cars even one pixel apart do not stack.
    std::sort(spots.begin(), spots.end());
    std::vector<CarStack> stacks;
    for (auto run = spots.begin(); run != spots.end();) {
        // The run always holds at least its first spot, so `end` lies beyond `run` and the outer
        // loop advances.
        const auto end = std::find_if(run, spots.end(), [&](const auto& s) { return s != *run; });
        if (const int count = static_cast<int>(end - run); count > 1) {
            stacks.push_back({QPoint(run->first, run->second), count});
        }
        run = end;
    }
    return stacks;
}

void DrawCarStacks(QPainter& painter, const std::vector<CarStack>& stacks) {
    painter.save();
    painter.setFont(SmallBoldFont(painter.font(), 10));
    // Taken after setFont, so the boxes are measured in the font that PaintTag draws with.
    const QFontMetricsF metrics(painter.font());
    for (const CarStack& stack : stacks) {
        // Below-right of the car, clear of its number above it.
        const QString text = QStringLiteral("×%1").arg(stack.count);
        PaintTag(painter, TagBox(metrics, stack.at + QPointF(17, 15), text), text,
                 QColor(176, 60, 0));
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
    // The blocker's line and ring come first, so the selected car's ring covers the end of the
    // line. A blocker that is out of range or was not drawn is left out, and the selection still
    // appears.
    if (blocker >= 0 && blocker < world.m_cars.size() && Drawn(world.m_cars[blocker])) {
        const QPoint other = Centre(world.m_cars[blocker]);
        painter.setPen(QPen(kBlocker, 3, Qt::DashLine, Qt::RoundCap));
        painter.drawLine(centre, other);
        painter.setPen(QPen(kBlocker, 2.5));
        painter.drawEllipse(other, kRingRadius - 4, kRingRadius - 4);
    }
    // A dark ring 6 px wide under a yellow one of 3.5 px leaves a thin dark rim on both sides,
    // which sets it off from pale ground.
    painter.setPen(QPen(QColor(0, 0, 0, 160), 6));
    painter.drawEllipse(centre, kRingRadius, kRingRadius);
    painter.setPen(QPen(kSelection, 3.5));
    painter.drawEllipse(centre, kRingRadius, kRingRadius);
    painter.restore();
}

QRectF SelectionBox(const QPoint& centre) {
    // The raised number is centred kRingRadius + 10 above the car, so this leaves 8 px for its
    // upper half; the 3 px elsewhere is half the ring's widest pen. A centre of (100, 100) gives a
    // box from (76, 61) to (124, 124). Keep it in step with CarNumberTags and DrawSelection.
    constexpr double kNumberTop = kRingRadius + 18;
    return QRectF(centre.x() - kRingRadius - 3, centre.y() - kNumberTop, 2 * kRingRadius + 6,
                  kNumberTop + kRingRadius + 3);
}

namespace {

// Where the marks of the rules lie for one car, in map pixels.
struct RuleGeometry {
    bool onEdge = false; // driving along its edge, not turning in a junction
    // These points and `across` are set only when onEdge is true, and `held` only when `holds` is;
    // otherwise they stay at zero.
    QPointF zoneStart, junction, stop, gapFrom, gapTo;
    QPointF across; // 12 px square to the lane, to its left
    bool holds = false;
    QPoint held;
};

RuleGeometry Measure(const CWorld& world, const CCar& car) {
    RuleGeometry g;
    // Along the edge only while the car drives on it; a turning car is inside
    // the junction, which the last mark shows.
    g.onEdge = car.m_state >= CarState::Driving && car.m_state <= CarState::AtStopLine;
    if (g.onEdge) {
        const double length = car.EdgeLength();
        g.zoneStart = LanePoint(world, car, length - kApproachZone);
        g.junction = LanePoint(world, car, length);
        g.stop = LanePoint(world, car, length - kStopLine);
        g.gapFrom = LanePoint(world, car, car.m_distance);
        g.gapTo = LanePoint(world, car, car.m_distance + kCarGap);
        // The two points lie kApproachZone apart along the edge, so dividing by it gives a step of
        // one pixel of travel. Turning that by 90 degrees and scaling by 12 gives `across`: a lane
        // running towards +x has along (1, 0) and across (0, 12).
        const QPointF along = (g.junction - g.zoneStart) / std::max(1.0, double(kApproachZone));
        g.across = QPointF(-along.y() * 12, along.x() * 12);
    }
    // Independent of onEdge: a car can have both kinds of mark, one or neither. The index is
    // tested before m_junctions is read with it.
    g.holds = car.HoldsJunction() && car.m_heldJunction >= 0 &&
              car.m_heldJunction < static_cast<int>(world.m_junctions.size());
    if (g.holds) {
        const Junction& held = world.m_junctions[car.m_heldJunction];
        g.held = QPoint(held.x, held.y);
    }
    return g;
}

// Adds a tag at `at`, moved on by `away` until it covers no tag already
// placed: the marks lie close together when the car nears the junction.
void PlaceTag(std::vector<RuleTag>& tags, const QFontMetricsF& metrics, const QPointF& at,
              const QPointF& away, const QString& text, const QColor& ink) {
    QRectF box = TagBox(metrics, at, text);
    const auto covers = [&box](const RuleTag& t) { return t.box.intersects(box); };
    // The count bounds the search: with steps of 8 px a tag moves at most 192 px and is then
    // placed where it stands. It also ends the loop when `away` is zero and moving changes
    // nothing.
    for (int tries = 0; tries < 24 && std::any_of(tags.begin(), tags.end(), covers); ++tries) {
        box.translate(away);
    }
    tags.push_back({box, text, ink});
}

// A vector of `length` screen pixels along `direction`.
QPointF Scaled(const QPointF& direction, double length) {
    // A zero direction has no length to divide by and gives a zero vector. Otherwise (0, 12)
    // scaled to 8 gives (0, 8).
    const double norm = std::hypot(direction.x(), direction.y());
    return norm == 0 ? QPointF() : direction * (length / norm);
}

} // namespace

QFont RuleTagFont(const QFont& base) {
    return SmallBoldFont(base, 10);
}

std::vector<RuleTag> LayOutRuleTags(const CWorld& world, int index, const QFont& font,
                                    const QTransform& toScreen,
                                    const std::vector<QRectF>& obstacles) {
    std::vector<RuleTag> tags;
    if (index < 0 || index >= world.m_cars.size()) {
        return tags;
    }
    const RuleGeometry g = Measure(world, world.m_cars[index]);
    // The font is used as given, so it must be the one from RuleTagFont that PaintRuleTags sets.
    const QFontMetricsF metrics(font);
    // The horizontal scale stands for the zoom in both directions, so `toScreen` is taken to scale
    // evenly without turning the map.
    const double zoom = toScreen.m11();
    // The car's ring and the number above it, and whatever the caller names,
    // come first, so that no tag covers them; they are dropped at the end.
    const CarPlacement place = PlacementOf(world.m_cars[index], world.m_junctions);
    tags.push_back({toScreen.mapRect(SelectionBox(QPoint(place.cx, place.cy))), {}, {}});
    for (const QRectF& obstacle : obstacles) {
        tags.push_back({obstacle, {}, {}});
    }
    // The number of placeholder boxes at the front of the list: one for the selection and one per
    // obstacle.
    const std::size_t placed = tags.size();
    // Each tag lies `clear` screen pixels beyond the end of its mark, which
    // reaches `reach` map pixels from the lane, whatever the zoom.
    const auto beyond = [&](const QPointF& mark, double reach, double clear, double side) {
        // Only the reach grows with the zoom. For the stop line, 12 * 2 + 14 puts the tag 38
        // screen pixels off at zoom 2, and 12 * 0.5 + 14 puts it 20 off at zoom 0.5. A `side` of
        // -1 goes to the other side of the lane.
        return toScreen.map(mark) + Scaled(g.across, side * (reach * zoom + clear));
    };
    if (g.onEdge) {
        const QPointF away = Scaled(g.across, 8);
        // The zone's tag on the other side of the lane from the others.
        PlaceTag(tags, metrics, beyond(g.stop, 12, 14, 1), away, QStringLiteral("stop line 25 px"),
                 kBlocker);
        // `away` is negated so that a blocked tag moves further out on its own side, not back
        // across the lane.
        PlaceTag(tags, metrics, beyond(g.zoneStart, 6, 20, -1), -away,
                 QStringLiteral("approach zone 60 px"), QColor(24, 100, 171));
        PlaceTag(tags, metrics, beyond((g.gapFrom + g.gapTo) / 2, 17, 7, 1), away,
                 QStringLiteral("gap 40 px"), QColor(179, 90, 0));
    }
    if (g.holds) {
        // Below the circle of radius 46 that DrawRuleMarks draws, moving down when blocked. It
        // does not use `across`, which is zero for a car that is turning.
        PlaceTag(tags, metrics, toScreen.map(QPointF(g.held)) + QPointF(0, 46 * zoom + 12),
                 QPointF(0, 8),
                 QStringLiteral("held junction %1").arg(world.m_cars[index].m_heldJunction),
                 QColor(130, 40, 160));
    }
    tags.erase(tags.begin(), tags.begin() + static_cast<std::ptrdiff_t>(placed));
    return tags;
}

void DrawRuleMarks(QPainter& painter, const CWorld& world, int index) {
    if (index < 0 || index >= world.m_cars.size()) {
        return;
    }
    const RuleGeometry g = Measure(world, world.m_cars[index]);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (g.onEdge) {
        // The broad translucent band goes first so that the stop line and gap stay visible over
        // it. Flat caps end each line exactly at its distance; other caps would lengthen it by
        // half the pen's width.
        painter.setPen(QPen(QColor(28, 126, 214, 110), 12, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(g.zoneStart, g.junction);
        painter.setPen(QPen(kBlocker, 4, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(g.stop - g.across, g.stop + g.across);
        painter.setPen(QPen(QColor(245, 135, 0), 3, Qt::SolidLine, Qt::FlatCap));
        // Drawn 10.8 px beside the lane's line (12 * 0.9), clear of the approach band, which
        // reaches only 6 px. The tick below marks where the gap ends.
        painter.drawLine(g.gapFrom + g.across * 0.9, g.gapTo + g.across * 0.9);
        painter.drawLine(g.gapTo, g.gapTo + g.across * 1.4);
    }
    if (g.holds) {
        painter.setPen(QPen(QColor(190, 75, 219), 3, Qt::DashLine));
        // Without this the ellipse would be filled with whatever brush the caller had set, hiding
        // the junction.
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(g.held, 46, 46);
    }
    painter.restore();
}

void PaintRuleTags(QPainter& painter, const std::vector<RuleTag>& tags) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(RuleTagFont(painter.font()));
    for (const RuleTag& tag : tags) {
        PaintTag(painter, tag.box, tag.text, tag.ink);
    }
    painter.restore();
}

ReasonCounts CountReasons(const std::vector<Explanation>& explanations) {
    // The braces set every count to zero, so reasons that no car has read 0. The enum's value is
    // the index, so each reason must lie in 0..kReasonCount - 1.
    ReasonCounts counts{};
    for (const Explanation& e : explanations) {
        ++counts[static_cast<int>(e.reason)];
    }
    return counts;
}

Legend ReasonLegend(const ReasonCounts& counts) {
    Legend legend{.title = QStringLiteral("Cars by reason"), .rows = {}};
    // Every reason gets a row, even with no cars, when it is only dimmed; the legend therefore
    // keeps its rows and their order while the counts change.
    for (int r = 0; r < kReasonCount; ++r) {
        legend.rows.push_back({.marker = LegendRow::kDot,
                               .colour = ReasonColour(Reason(r)),
                               .label = ReasonLabel(Reason(r)),
                               .value = QString::number(counts[r]),
                               .dimmed = counts[r] == 0});
    }
    return legend;
}

QRect DrawReasonLegend(QPainter& painter, const QPoint& corner, const ReasonCounts& counts) {
    return DrawLegend(painter, corner, ReasonLegend(counts));
}

} // namespace velmora
