#include "ui/automaton_diagram.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <iterator>
#include <numbers>

#include "sim/automaton_table.hpp"
#include "sim/directions.hpp"

namespace velmora {
namespace {

// The diagram is laid out in canvas units and scaled to the widget, so that
// everything drawn, labels included, fits it.
constexpr double kRadius = 25;
constexpr int kLabelPixels = 12;
constexpr double kMargin = 6;

struct Node {
    QPointF centre;
    const char* name;
};
// The road runs left to right along the top (driving, approaching, stop line),
// the waits sit above their states, the three ways across the junction below.
const Node kNodes[8] = {
    {{90, 200}, "driving"}, {{90, 60}, "waiting"},     {{340, 200}, "approaching"},
    {{340, 60}, "queued"},  {{580, 200}, "stop line"}, {{580, 350}, "left"},
    {{400, 350}, "right"},  {{210, 350}, "straight"},
};

// How each row of the transition table is drawn: the bend of its curve
// (pixels, to the left of its direction), where along it the label sits, and
// the label's nudge; a self loop leaves its node at `loopAngle` degrees.
struct EdgeStyle {
    double bend;
    double labelAt;
    QPointF labelNudge;
    double loopAngle;
};
const EdgeStyle kEdgeStyles[] = {
    {18, 0.5, {-22, 0}, 0},   // 0 -> 1: x0
    {0, 0.5, {0, -11}, 0},    // 0 -> 2: x1 / z3, z4
    {0, 0, {0, 0}, 180},      // 0 -> 0
    {18, 0.5, {26, 0}, 0},    // 1 -> 0: ¬x0
    {0, 0, {0, 0}, 180},      // 1 -> 1
    {18, 0.5, {-30, 0}, 0},   // 2 -> 3: x0 / z0
    {0, 0.5, {0, -11}, 0},    // 2 -> 4: x2 ∧ (¬x4 ∨ ¬x5) / z0
    {0, 0.3, {-62, 0}, 0},    // 2 -> 7
    {0, 0.42, {-8, 0}, 0},    // 2 -> 6
    {0, 0.22, {52, 2}, 0},    // 2 -> 5
    {0, 0, {0, 0}, 45},       // 2 -> 2
    {0, 0, {0, 0}, 0},        // 3 -> 3
    {18, 0.5, {26, 0}, 0},    // 3 -> 2: else / z0
    {-30, 0.18, {-20, 4}, 0}, // 4 -> 7
    {0, 0.5, {56, 0}, 0},     // 4 -> 5
    {0, 0.62, {44, 8}, 0},    // 4 -> 6
    {0, 0, {0, 0}, 0},        // 4 -> 4
    {60, 0.5, {0, 12}, 0},    // 5 -> 0
    {0, 0, {0, 0}, 0},        // 5 -> 5
    {40, 0.45, {0, 12}, 0},   // 6 -> 0
    {0, 0, {0, 0}, 330},      // 6 -> 6
    {0, 0.5, {-36, 0}, 0},    // 7 -> 0
    {0, 0, {0, 0}, 180},      // 7 -> 7
};
static_assert(std::size(kEdgeStyles) == std::size(kTransitions));

const QColor kInk(52, 58, 64);
const QColor kTaken(214, 72, 0);
const QColor kLit(255, 212, 59);

QPointF Unit(const QPointF& v) {
    const double length = std::hypot(v.x(), v.y());
    return length > 0 ? v / length : QPointF(1, 0);
}

QPointF Polar(double degrees, double length) {
    const double a = degrees * std::numbers::pi / 180;
    return {std::cos(a) * length, -std::sin(a) * length};
}

QString Label(const Transition& t) {
    QString text = QString::fromUtf8(t.condition);
    if (*t.actions != '\0') {
        text += QStringLiteral(" / ") + QString::fromUtf8(t.actions);
    }
    return text;
}

void DrawArrowHead(QPainter& painter, const QPointF& tip, const QPointF& direction) {
    const QPointF d = Unit(direction);
    const QPointF n(-d.y(), d.x());
    const QPointF base = tip - d * 9;
    painter.setBrush(painter.pen().color());
    painter.drawPolygon(QPolygonF({tip, base + n * 4.5, base - n * 4.5}));
}

QFont LabelFont(bool bold) {
    QFont font;
    font.setPixelSize(kLabelPixels);
    font.setBold(bold);
    return font;
}

// A transition's arrow, the direction in which it ends, and where its label
// goes.
struct Arrow {
    QPainterPath path;
    QPointF endDirection;
    QPointF labelAt;
};

Arrow CurveArrow(const Transition& t, const EdgeStyle& style) {
    const QPointF from = kNodes[t.from].centre;
    const QPointF to = kNodes[t.to].centre;
    const QPointF along = Unit(to - from);
    const QPointF control = (from + to) / 2 + QPointF(along.y(), -along.x()) * style.bend;
    const QPointF start = from + Unit(control - from) * kRadius;
    const QPointF end = to + Unit(control - to) * (kRadius + 1);
    QPainterPath path(start);
    path.quadTo(control, end);
    return {path, end - control, path.pointAtPercent(style.labelAt) + style.labelNudge};
}

Arrow LoopArrow(const Transition& t, const EdgeStyle& style, double labelWidth) {
    const QPointF centre = kNodes[t.from].centre;
    const QPointF start = centre + Polar(style.loopAngle + 28, kRadius);
    const QPointF end = centre + Polar(style.loopAngle - 28, kRadius + 1);
    const QPointF c1 = centre + Polar(style.loopAngle + 38, kRadius * 2.7);
    const QPointF c2 = centre + Polar(style.loopAngle - 38, kRadius * 2.7);
    QPainterPath path(start);
    path.cubicTo(c1, c2, end);
    const QPointF out = Polar(style.loopAngle, 1);
    // Beyond the loop, far enough that a sideways label clears it.
    const QPointF label =
        centre + out * (kRadius * 2.6 + 8) + QPointF(out.x() * labelWidth / 2, out.y() * 4);
    return {path, end - c2, label};
}

Arrow ArrowOf(int i, bool taken) {
    const Transition& t = kTransitions[i];
    if (t.from != t.to) {
        return CurveArrow(t, kEdgeStyles[i]);
    }
    return LoopArrow(t, kEdgeStyles[i],
                     QFontMetricsF(LabelFont(taken)).horizontalAdvance(Label(t)));
}

QRectF LabelBox(const QPointF& centre, const QString& text, bool taken) {
    QRectF box = QFontMetricsF(LabelFont(taken)).boundingRect(text);
    box.moveCenter(centre);
    return box.adjusted(-2, 0, 2, 0);
}

// A state's name under its node, or over it for the two waits on top.
QRectF CaptionBox(int state) {
    const QPointF c = kNodes[state].centre;
    const QRectF box(c.x() - 50, c.y() + kRadius + 1, 100, 14);
    return state == 1 || state == 3 ? box.translated(0, -2 * kRadius - 17) : box;
}

// Everything the diagram draws, whichever transition is bold, in canvas units.
QRectF CanvasBounds() {
    QRectF bounds;
    for (int i = 0; i < static_cast<int>(std::size(kTransitions)); ++i) {
        for (bool taken : {false, true}) {
            const Arrow arrow = ArrowOf(i, taken);
            bounds |= arrow.path.boundingRect();
            bounds |= LabelBox(arrow.labelAt, Label(kTransitions[i]), taken);
        }
    }
    for (int s = 0; s < CarState::Count; ++s) {
        bounds |= CaptionBox(s);
    }
    return bounds.adjusted(-kMargin, -kMargin, kMargin, kMargin);
}

const QRectF& Canvas() {
    static const QRectF canvas = CanvasBounds();
    return canvas;
}

void DrawLabel(QPainter& painter, const QPointF& centre, const QString& text, bool taken) {
    painter.setFont(LabelFont(taken));
    const QRectF box = LabelBox(centre, text, taken);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 225));
    painter.drawRect(box);
    painter.setPen(taken ? kTaken : kInk);
    painter.drawText(box, Qt::AlignCenter, text);
}

} // namespace

CAutomatonDiagram::CAutomatonDiagram(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void CAutomatonDiagram::SetCurrent(int state, int transition) {
    if (state != m_state || transition != m_transition) {
        m_state = state;
        m_transition = transition;
        update();
    }
}

QSize CAutomatonDiagram::sizeHint() const {
    return (Canvas().size() * 0.8).toSize();
}

QSize CAutomatonDiagram::minimumSizeHint() const {
    return (Canvas().size() * 0.45).toSize();
}

int CAutomatonDiagram::heightForWidth(int width) const {
    return int(width * Canvas().height() / Canvas().width());
}

void CAutomatonDiagram::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(rect(), Qt::white);
    const QRectF& canvas = Canvas();
    const double scale = std::min(width() / canvas.width(), height() / canvas.height());
    painter.translate((width() - canvas.width() * scale) / 2,
                      (height() - canvas.height() * scale) / 2);
    painter.scale(scale, scale);
    painter.translate(-canvas.topLeft());
    const QFont font = LabelFont(false);

    // Arrows first, the taken one last so that it lies on top; then labels,
    // then the nodes over the arrows' ends.
    QPointF labelAt[std::size(kTransitions)];
    const int count = static_cast<int>(std::size(kTransitions));
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < count; ++i) {
            const bool taken = i == m_transition;
            if (taken != (pass == 1)) {
                continue;
            }
            painter.setPen(QPen(taken ? kTaken : kInk, taken ? 3.2 : 1.2));
            painter.setBrush(Qt::NoBrush);
            const Arrow arrow = ArrowOf(i, taken);
            painter.drawPath(arrow.path);
            DrawArrowHead(painter, arrow.path.currentPosition(), arrow.endDirection);
            labelAt[i] = arrow.labelAt;
        }
    }
    for (int i = 0; i < count; ++i) {
        DrawLabel(painter, labelAt[i], Label(kTransitions[i]), i == m_transition);
    }
    for (int s = 0; s < CarState::Count; ++s) {
        const bool lit = s == m_state;
        painter.setPen(QPen(kInk, lit ? 2.5 : 1.5));
        painter.setBrush(lit ? kLit : QColor(248, 249, 250));
        painter.drawEllipse(kNodes[s].centre, kRadius, kRadius);
        QFont big = font;
        big.setPixelSize(18);
        big.setBold(true);
        painter.setFont(big);
        painter.setPen(kInk);
        painter.drawText(
            QRectF(kNodes[s].centre - QPointF(kRadius, kRadius), QSizeF(2 * kRadius, 2 * kRadius)),
            Qt::AlignCenter, QString::number(s));
        painter.setFont(font);
    }
    // Each state's name under (or, for the top row, over) its node.
    QFont small = font;
    small.setPixelSize(11);
    small.setItalic(true);
    painter.setFont(small);
    painter.setPen(QColor(110, 118, 126));
    for (int s = 0; s < CarState::Count; ++s) {
        painter.drawText(CaptionBox(s), Qt::AlignCenter, QString::fromUtf8(kNodes[s].name));
    }
}

} // namespace velmora
