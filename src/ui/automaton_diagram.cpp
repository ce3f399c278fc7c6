#include "ui/automaton_diagram.hpp"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "sim/automaton_table.hpp"
#include "sim/car_status.hpp"
#include "sim/directions.hpp"

namespace velmora {
namespace {

// The nodes and arrows are laid out in canvas units and scaled to the
// widget's width; labels are measured in the widget's pixels, at the size the
// canvas gives them but never below the widget's text.
constexpr double kRadius = 25;
constexpr double kLabelPixels = 12;
constexpr double kMargin = 6;

// The road runs left to right along the middle (driving, approaching, stop
// line), the waits sit above their states, the three ways across the junction
// below.
const QPointF kNodes[8] = {
    {90, 200}, {90, 60}, {340, 200}, {340, 60}, {580, 200}, {580, 350}, {400, 350}, {210, 350},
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

void DrawArrowHead(QPainter& painter, const QPointF& tip, const QPointF& direction, double length) {
    const QPointF d = Unit(direction);
    const QPointF n(-d.y(), d.x());
    const QPointF base = tip - d * length;
    painter.setBrush(painter.pen().color());
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygonF({tip, base + n * length / 2, base - n * length / 2}));
}

// A transition's arrow in canvas units, the direction in which it ends, the
// point its label belongs to and where the label would best go; a self loop
// points its label outwards along `out`.
struct Arrow {
    QPainterPath path;
    QPointF endDirection;
    QPointF anchor;
    QPointF labelAt;
    QPointF out;
};

Arrow CurveArrow(const Transition& t, const EdgeStyle& style) {
    const QPointF from = kNodes[t.from];
    const QPointF to = kNodes[t.to];
    const QPointF along = Unit(to - from);
    const QPointF control = (from + to) / 2 + QPointF(along.y(), -along.x()) * style.bend;
    const QPointF start = from + Unit(control - from) * kRadius;
    const QPointF end = to + Unit(control - to) * (kRadius + 1);
    QPainterPath path(start);
    path.quadTo(control, end);
    const QPointF anchor = path.pointAtPercent(style.labelAt);
    return {path, end - control, anchor, anchor + style.labelNudge, {}};
}

Arrow LoopArrow(const Transition& t, const EdgeStyle& style) {
    const QPointF centre = kNodes[t.from];
    const QPointF start = centre + Polar(style.loopAngle + 28, kRadius);
    const QPointF end = centre + Polar(style.loopAngle - 28, kRadius + 1);
    const QPointF c1 = centre + Polar(style.loopAngle + 38, kRadius * 2.7);
    const QPointF c2 = centre + Polar(style.loopAngle - 38, kRadius * 2.7);
    QPainterPath path(start);
    path.cubicTo(c1, c2, end);
    const QPointF out = Polar(style.loopAngle, 1);
    // Beyond the loop, far enough that a sideways label clears it.
    return {path, end - c2, path.pointAtPercent(0.5), centre + out * (kRadius * 2.6 + 8), out};
}

Arrow ArrowOf(int i) {
    const Transition& t = kTransitions[i];
    return t.from != t.to ? CurveArrow(t, kEdgeStyles[i]) : LoopArrow(t, kEdgeStyles[i]);
}

// The label's box with its centre at `at`, or beside it for a self loop.
QRectF LabelBox(const Arrow& arrow, const QPointF& at, const QFontMetricsF& metrics,
                const QString& text) {
    QRectF box = metrics.boundingRect(text).adjusted(-3, -1, 3, 1);
    box.moveCenter(at + QPointF(arrow.out.x() * box.width() / 2, arrow.out.y() * box.height() / 2));
    return box;
}

QFont LabelFont(const QFont& base, int pixels) {
    QFont font = base;
    font.setPixelSize(pixels);
    // The bold label of the last transition takes the same room as the rest.
    font.setBold(true);
    return font;
}

// Everything the diagram draws, in canvas units with labels at their canvas
// size: the width the canvas is scaled to.
QRectF CanvasBounds(const QFont& base) {
    const QFontMetricsF metrics(LabelFont(base, static_cast<int>(kLabelPixels)));
    QRectF bounds;
    for (int i = 0; i < static_cast<int>(std::size(kTransitions)); ++i) {
        const Arrow arrow = ArrowOf(i);
        bounds |= arrow.path.boundingRect();
        bounds |= LabelBox(arrow, arrow.labelAt, metrics, Label(kTransitions[i]));
    }
    return bounds;
}

bool Overlaps(const QRectF& box, const std::vector<QRectF>& taken) {
    return std::any_of(taken.begin(), taken.end(),
                       [&box](const QRectF& other) { return box.intersects(other); });
}

// The nearest free place to `box` within [left, right): first among nearby
// places in any direction, nearest first, then straight up or down.
QRectF FreePlace(QRectF box, double left, double right, const std::vector<QRectF>& taken) {
    const auto inside = [&](QRectF place) {
        place.moveLeft(std::clamp(place.left(), left, std::max(left, right - place.width())));
        return place;
    };
    const double dx = box.height();
    const double dy = box.height() / 2 + 1;
    std::vector<QPointF> nearby;
    for (int i = -6; i <= 6; ++i) {
        for (int j = -8; j <= 8; ++j) {
            nearby.emplace_back(i * dx, j * dy);
        }
    }
    std::stable_sort(nearby.begin(), nearby.end(), [](const QPointF& a, const QPointF& b) {
        return QPointF::dotProduct(a, a) < QPointF::dotProduct(b, b);
    });
    for (const QPointF& offset : nearby) {
        if (const QRectF place = inside(box.translated(offset)); !Overlaps(place, taken)) {
            return place;
        }
    }
    for (int k = 9;; ++k) {
        for (const int sign : {-1, 1}) {
            if (const QRectF place = inside(box.translated(0, sign * k * dy));
                !Overlaps(place, taken)) {
                return place;
            }
        }
    }
}

// The point of `box` nearest to `point`.
QPointF Nearest(const QRectF& box, const QPointF& point) {
    return {std::clamp(point.x(), box.left(), box.right()),
            std::clamp(point.y(), box.top(), box.bottom())};
}

} // namespace

// The diagram at one width, in the widget's pixels.
struct CAutomatonDiagram::Layout {
    double scale = 1;
    int labelPixels = 0;
    double radius = 0;
    QPointF nodes[CarState::Count];
    std::vector<QPainterPath> paths;
    std::vector<QPointF> endDirections;
    std::vector<QPointF> anchors;
    std::vector<QRectF> labels;
    std::vector<bool> moved; // the label sits away from its arrow
    double height = 0;
};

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

// Nodes and arrows scale with the width; labels are placed where their
// arrows want them, then each one that would lie on a node or an earlier
// label moves to the nearest free place. The whole is then moved
// down so that nothing is cut off at the top.
CAutomatonDiagram::Layout CAutomatonDiagram::LayOut(int width) const {
    const QRectF canvas = CanvasBounds(font());
    Layout layout;
    layout.scale = std::max(1.0, width - 2 * kMargin) / canvas.width();
    QTransform toWidget;
    toWidget.translate(kMargin, kMargin);
    toWidget.scale(layout.scale, layout.scale);
    toWidget.translate(-canvas.left(), -canvas.top());
    layout.labelPixels = std::max(QFontInfo(font()).pixelSize(),
                                  static_cast<int>(std::lround(kLabelPixels * layout.scale)));
    layout.radius = kRadius * layout.scale;
    std::vector<QRectF> taken;
    for (int s = 0; s < CarState::Count; ++s) {
        layout.nodes[s] = toWidget.map(kNodes[s]);
        taken.emplace_back(layout.nodes[s] - QPointF(layout.radius + 2, layout.radius + 2),
                           QSizeF(2, 2) * (layout.radius + 2));
    }
    QRectF bounds;
    for (const QRectF& node : taken) {
        bounds |= node;
    }
    const QFontMetricsF metrics(LabelFont(font(), layout.labelPixels));
    for (int i = 0; i < static_cast<int>(std::size(kTransitions)); ++i) {
        const Arrow arrow = ArrowOf(i);
        layout.paths.push_back(toWidget.map(arrow.path));
        layout.endDirections.push_back(toWidget.map(arrow.endDirection) - toWidget.map(QPointF()));
        layout.anchors.push_back(toWidget.map(arrow.anchor));
        const QRectF wanted =
            LabelBox(arrow, toWidget.map(arrow.labelAt), metrics, Label(kTransitions[i]));
        const QRectF box = FreePlace(wanted, kMargin, width - kMargin, taken);
        layout.labels.push_back(box);
        const QPointF shift = box.center() - wanted.center();
        layout.moved.push_back(QPointF::dotProduct(shift, shift) > box.height() * box.height());
        taken.push_back(box);
        bounds |= box | layout.paths.back().boundingRect();
    }
    const QPointF down(0, kMargin - bounds.top());
    for (QPointF& node : layout.nodes) {
        node += down;
    }
    for (std::size_t i = 0; i < layout.paths.size(); ++i) {
        layout.paths[i].translate(down);
        layout.anchors[i] += down;
        layout.labels[i].translate(down);
    }
    layout.height = bounds.height() + 2 * kMargin;
    return layout;
}

std::vector<QRectF> CAutomatonDiagram::LabelBoxes() const {
    return LayOut(width()).labels;
}

int CAutomatonDiagram::LabelPixels() const {
    return LayOut(width()).labelPixels;
}

QSize CAutomatonDiagram::sizeHint() const {
    const int width = static_cast<int>(CanvasBounds(font()).width() * 0.8);
    return {width, heightForWidth(width)};
}

// Narrower, the widest label would not fit beside the nodes.
QSize CAutomatonDiagram::minimumSizeHint() const {
    const int width = static_cast<int>(CanvasBounds(font()).width() * 0.45);
    return {width, heightForWidth(width)};
}

int CAutomatonDiagram::heightForWidth(int width) const {
    constexpr std::size_t kKept = 8;
    for (const auto& [kept, height] : m_heights) {
        if (kept == width) {
            return height;
        }
    }
    const int height = static_cast<int>(std::ceil(LayOut(width).height));
    if (m_heights.size() == kKept) {
        m_heights.erase(m_heights.begin());
    }
    m_heights.emplace_back(width, height);
    return height;
}

void CAutomatonDiagram::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_heights.clear();
    }
    QWidget::changeEvent(event);
}

void CAutomatonDiagram::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(rect(), Qt::white);
    const Layout layout = LayOut(width());
    const double line = std::max(1.0, layout.scale);
    // Arrows first, the taken one last so that it lies on top; then the
    // lines from moved labels to their arrows, the labels, and the nodes
    // over the arrows' ends.
    const int count = static_cast<int>(std::size(kTransitions));
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < count; ++i) {
            const bool taken = i == m_transition;
            if (taken != (pass == 1)) {
                continue;
            }
            const QColor colour = taken ? kTaken : kInk;
            painter.setPen(QPen(colour, (taken ? 3.2 : 1.2) * line));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(layout.paths[i]);
            painter.setPen(colour);
            DrawArrowHead(painter, layout.paths[i].currentPosition(), layout.endDirections[i],
                          (taken ? 11 : 9) * line);
        }
    }
    for (int i = 0; i < count; ++i) {
        if (layout.moved[i]) {
            painter.setPen(QPen(i == m_transition ? kTaken : kInk, 1, Qt::DotLine));
            painter.drawLine(layout.anchors[i], Nearest(layout.labels[i], layout.anchors[i]));
        }
    }
    QFont labelFont = LabelFont(font(), layout.labelPixels);
    for (int i = 0; i < count; ++i) {
        const bool taken = i == m_transition;
        labelFont.setBold(taken);
        painter.setFont(labelFont);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 225));
        painter.drawRect(layout.labels[i]);
        painter.setPen(taken ? kTaken : kInk);
        painter.drawText(layout.labels[i], Qt::AlignCenter, Label(kTransitions[i]));
    }
    QFont number = font();
    number.setPixelSize(
        std::max(layout.labelPixels + 3, static_cast<int>(std::lround(18 * layout.scale))));
    number.setBold(true);
    painter.setFont(number);
    for (int s = 0; s < CarState::Count; ++s) {
        const bool lit = s == m_state;
        // Ringed in the colour of the state's cars on the map.
        painter.setPen(QPen(QColor::fromRgba(kStateTable[static_cast<std::size_t>(s)].colour),
                            (lit ? 4.5 : 3) * line));
        painter.setBrush(lit ? kLit : QColor(248, 249, 250));
        painter.drawEllipse(layout.nodes[s], layout.radius, layout.radius);
        painter.setPen(kInk);
        painter.drawText(QRectF(layout.nodes[s] - QPointF(layout.radius, layout.radius),
                                QSizeF(2, 2) * layout.radius),
                         Qt::AlignCenter, QString::number(s));
    }
}

} // namespace velmora
