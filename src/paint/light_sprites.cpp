/*
 * Paints the signal heads of a junction as one sprite for a given kind and signal show.
 * LightSprite goes through the four directions of arrival, leaves out those whose road is missing,
 * and has LampFor choose the lamp and PaintSignalHead draw the head at its corner.
 */
#include "paint/light_sprites.hpp"

#include <QPainter>

#include "paint/ground.hpp"
#include "paint/junction_sprites.hpp"
#include "paint/lattice_roads.hpp"
#include "sim/directions.hpp"
#include "sprite_finish.hpp"

namespace velmora::paint {

namespace {

constexpr QSize kSize{78, 116};

// World point of the head for cars arriving on each heading: the corner on
// their right before the junction. The acute corners (arriving East and
// West) lie nearer, where the roads leave room.
const QPointF kHeadAt[4] = {{25, -25}, {-23, -23}, {-25, 25}, {23, 23}};

SignalLamp LampFor(int arriving, SignalShow show) {
    if (show == SignalShow::Yellow) {
        return SignalLamp::Amber;
    }
    const bool northSouth = arriving == Heading::North || arriving == Heading::South;
    // Equal truth values mean green. On GreenNorthSouth a car heading East compares false with
    // true and gets red; on a show that is neither that nor Yellow it compares false with false
    // and gets green.
    return northSouth == (show == SignalShow::GreenNorthSouth) ? SignalLamp::Green
                                                               : SignalLamp::Red;
}

} // namespace

// The value of lit is both the index into the three colour tables and the lamp's place from the
// top, 5.6 pixels apart. The painter's pen and brush are left changed.
void PaintSignalHead(QPainter& painter, QPointF at, SignalLamp lit) {
    static const QColor bright[3] = {{236, 44, 36}, {255, 190, 20}, {40, 220, 80}};
    static const QColor dim[3] = {{84, 34, 32}, {84, 70, 26}, {30, 74, 44}};
    static const QColor glint[3] = {{255, 190, 180}, {255, 240, 190}, {200, 255, 210}};
    painter.setPen(QPen(QColor(24, 26, 30), 1));
    painter.setBrush(QColor(46, 50, 56));
    painter.drawRoundedRect(QRectF(at.x() - 4.5, at.y() - 9.5, 9, 19), 2.5, 2.5);
    painter.setPen(Qt::NoPen);
    for (int lamp = 0; lamp < 3; ++lamp) {
        const QPointF centre = at + QPointF(0, (lamp - 1) * 5.6);
        const bool on = lamp == static_cast<int>(lit);
        painter.setBrush(on ? bright[lamp] : dim[lamp]);
        painter.drawEllipse(centre, 2.5, 2.5);
        if (on) {
            painter.setBrush(glint[lamp]);
            painter.drawEllipse(centre + QPointF(-0.8, -0.8), 0.9, 0.9);
        }
    }
}

QImage LightSprite(int kind, SignalShow show) {
    QImage painted = BlankSprite(kSize.width(), kSize.height());
    const CGround ground(AnchorPoint(kLightAnchor));
    const RoadNetwork neighbourhood = NeighbourhoodOf(kind);
    QPainter painter(&painted);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int arriving = 0; arriving < 4; ++arriving) {
        // A car heading North comes in on the South arm. A junction of kind 3 has no North arm, so
        // it gets no head for cars heading South.
        if (neighbourhood.nodes[0].arms[OppositeHeading(arriving)]) {
            PaintSignalHead(painter, ground.Screen(kHeadAt[arriving]), LampFor(arriving, show));
        }
    }
    painter.end();
    return FinishSprite(painted);
}

} // namespace velmora::paint
