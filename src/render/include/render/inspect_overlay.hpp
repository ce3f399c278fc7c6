#pragma once

#include <QColor>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTransform>
#include <array>
#include <vector>

#include "render/legend_box.hpp"
#include "sim/explanation.hpp"
#include "sim/world.hpp"

namespace velmora {

// What the inspector draws over the scene, in map pixels, after the scene has
// been drawn (so every car's drawn position is current). Cars outside `area`
// are skipped, which keeps large cities cheap.

// The colour of a reason's badge and its words in the legend.
QColor ReasonColour(Reason reason);
QString ReasonLabel(Reason reason);

// A small badge in its reason's colour on every car.
void DrawReasonBadges(QPainter& painter, const CWorld& world,
                      const std::vector<Explanation>& explanations, const QRect& area);
// Each car's number above it; car `raised` (the selected one) has its number
// above its ring.
void DrawCarNumbers(QPainter& painter, const CWorld& world, const QRect& area, int raised = -1);
// Where DrawCarNumbers puts the numbers of the cars near `area`, in map pixels.
struct CarNumberTag {
    QRectF box;
    QString text;
};
QFont CarNumberFont(const QFont& base);
std::vector<CarNumberTag> CarNumberTags(const CWorld& world, const QRect& area, int raised,
                                        const QFont& font);
// Cars drawn on one spot (added at one junction in one step, say) look like
// one car: a stack of two or more, by position.
struct CarStack {
    QPoint at;
    int count = 0;
    bool operator==(const CarStack&) const = default;
};
std::vector<CarStack> FindCarStacks(const CWorld& world, const QRect& area);
// A tag "×N" with its count beside each stack.
void DrawCarStacks(QPainter& painter, const std::vector<CarStack>& stacks);
// A ring around the car, and a line to the car in its way (blocker -1: none).
void DrawSelection(QPainter& painter, const CWorld& world, int car, int blocker);
// The distances the car's inputs test, on its own lane, in map pixels: the
// approach zone before the junction, the stop line, the gap it keeps to the
// car ahead, and the junction it holds.
void DrawRuleMarks(QPainter& painter, const CWorld& world, int car);

// A tag naming one of the rules' marks: its box in screen pixels, its text
// and colour. Tags keep their size at any zoom; no two tags of a car overlap,
// nor cover its selection box or the obstacles they are laid out around,
// wherever the car stands.
struct RuleTag {
    QRectF box;
    QString text;
    QColor ink;
};
// Where the selection ring of a car drawn at `centre` and its raised number lie.
QRectF SelectionBox(const QPoint& centre);
// The font of the tags, from the painter's.
QFont RuleTagFont(const QFont& base);
// The tags of car `car`'s marks; `toScreen` maps map pixels to the screen and
// `obstacles` (screen pixels) are what the tags must leave visible: a
// legend, the numbers of the cars around.
std::vector<RuleTag> LayOutRuleTags(const CWorld& world, int car, const QFont& font,
                                    const QTransform& toScreen,
                                    const std::vector<QRectF>& obstacles = {});
// Paints tags laid out by LayOutRuleTags, the painter drawing in screen pixels.
void PaintRuleTags(QPainter& painter, const std::vector<RuleTag>& tags);

using ReasonCounts = std::array<int, kReasonCount>;
ReasonCounts CountReasons(const std::vector<Explanation>& explanations);
// The legend of the badges: each reason with its number of cars.
Legend ReasonLegend(const ReasonCounts& counts);
// The legend of the badges with the number of cars per reason, its top-left
// corner at `corner`, in screen pixels; returns its box.
QRect DrawReasonLegend(QPainter& painter, const QPoint& corner, const ReasonCounts& counts);

} // namespace velmora
