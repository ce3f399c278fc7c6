/*
 * Paints a small car from stacked blocks and turns it into a sprite image. Forward works out the
 * driving direction from heading and pose, CCarFrame projects car coordinates to the screen along
 * it, and PaintCar adds parts from the ground up: shadow, tyres, body, lamps, cabin, indicators.
 * Nothing tests depth, so later parts simply cover earlier ones and the order matters. CarSprite
 * supplies the image and puts the car's centre in its middle.
 */
#include "paint/car_sprites.hpp"

#include <QPainter>
#include <cmath>
#include <numbers>

#include "paint/ground.hpp"
#include "paint/lattice_roads.hpp"
#include "shapes.hpp"
#include "sprite_finish.hpp"

namespace velmora::paint {

namespace {

constexpr int kSize = 32;
constexpr double kHalfLength = 10;
constexpr double kHalfWidth = 4.8;
constexpr double kBodyBottom = 1.0;
constexpr double kBodyTop = 3.4;
constexpr double kRoof = 5.6;

const QColor kBody{40, 108, 226};
const QColor kBodySide{26, 70, 156};
const QColor kRoofColour{78, 140, 240};
const QColor kGlass{40, 50, 70};
const QColor kTyre{34, 34, 38};
const QColor kShadow{66, 70, 78};

// The car's own frame: `a` forward, `b` to its right, `z` up.
class CCarFrame {
  public:
    CCarFrame(QPointF forward) : m_forward(forward), m_right(RightOf(forward)) {}

    // Car coordinates become world ones before projection, so a turned car still gets the same
    // ground perspective as the city. With m_ground at (0, 0), the car's centre is the painter's
    // origin.
    QPointF Screen(QPointF ab, double z) const {
        return m_ground.Screen(ab.x() * m_forward + ab.y() * m_right, z);
    }
    QPolygonF Screen(const QPolygonF& outline, double z) const {
        QPolygonF screen;
        for (const QPointF& p : outline) {
            screen << Screen(p, z);
        }
        return screen;
    }
    // A block rising from outline `base` at height z0 to outline `top` at
    // z1: its sides, then its top.
    void Block(QPainter& painter, const QPolygonF& base, double z0, const QPolygonF& top, double z1,
               const QColor& side, const QColor& lid) const {
        painter.setBrush(side);
        // The hull of both projected outlines covers the sides whichever way the car faces,
        // without choosing the visible ones. This relies on convex outlines; a notch would be
        // filled in.
        painter.drawPolygon(ConvexHull(Screen(base, z0) + Screen(top, z1)));
        painter.setBrush(lid);
        painter.drawPolygon(Screen(top, z1));
    }

  private:
    CGround m_ground{QPointF(0, 0)};
    QPointF m_forward;
    QPointF m_right;
};

QPolygonF Outline(double a0, double a1, double halfWidth, double radius) {
    return RoundedBox(a0, -halfWidth, a1, halfWidth, {radius, radius, radius, radius});
}

// Pose 1 turns the heading 45 degrees to its right, pose 2 as far to its left, and other values
// leave it alone. For pose 2, c = 0.707 and s = -0.707, so the result is halfway between f and its
// left.
QPointF Forward(int heading, int pose) {
    const QPointF f = HeadingVector(heading);
    const double turn = pose == 1 ? 1 : pose == 2 ? -1 : 0;
    const double c = std::cos(std::numbers::pi / 4 * std::abs(turn));
    const double s = std::sin(std::numbers::pi / 4) * turn;
    return c * f + s * RightOf(f);
}

void PaintLamp(QPainter& painter, QPointF at, double radius, const QColor& colour) {
    painter.setBrush(colour);
    painter.drawEllipse(at, radius, radius);
}

} // namespace

void PaintCar(QPainter& painter, int heading, int pose, int lamp) {
    painter.save();
    painter.setPen(Qt::NoPen);
    const CCarFrame car(Forward(heading, pose));

    const QPolygonF footprint = Outline(-kHalfLength, kHalfLength, kHalfWidth, 2.6);
    painter.setBrush(kShadow);
    painter.drawPolygon(car.Screen(footprint, 0).translated(1.2, 1.4));
    // Tyres reach up to 1.8 and the body starts at 1.0, so painting the body afterwards hides
    // their upper parts.
    for (double a : {-6.0, 6.0}) {
        for (double b : {-4.1, 4.1}) {
            const QPolygonF tyre = Outline(a - 1.8, a + 1.8, 0.9, 0.6).translated(0, b);
            car.Block(painter, tyre, 0, tyre, 1.8, kTyre, kTyre);
        }
    }
    const QPolygonF deck = Outline(-kHalfLength + 0.4, kHalfLength - 0.4, kHalfWidth - 0.4, 2.2);
    car.Block(painter, footprint, kBodyBottom, deck, kBodyTop, kBodySide, kBody);

    for (double b : {-3.0, 3.0}) {
        PaintLamp(painter, car.Screen({kHalfLength - 0.9, b}, kBodyTop), 1.0,
                  QColor(255, 246, 200));
        PaintLamp(painter, car.Screen({-kHalfLength + 0.8, b}, kBodyTop), 0.9, QColor(196, 30, 34));
    }

    const QPolygonF cabin = Outline(-6.2, 4.6, 4.2, 1.8);
    const QPolygonF roof = Outline(-4.6, 2.0, 3.5, 1.4);
    car.Block(painter, cabin, kBodyTop, roof, kRoof, kGlass, kRoofColour);

    // Side 1 is the right, with b = 4.2, and side 2 the left. The side equal to `lamp` gets a
    // large glow with a bright core at front and rear; with a value such as 0, both sides stay
    // small and unlit.
    for (int side = 1; side <= 2; ++side) {
        const double b = side == 1 ? kHalfWidth - 0.6 : -(kHalfWidth - 0.6);
        for (double a : {kHalfLength - 1.0, -kHalfLength + 1.0}) {
            const QPointF at = car.Screen({a, b}, kBodyTop);
            if (side == lamp) {
                PaintLamp(painter, at, 2.6, QColor(255, 150, 20));
                PaintLamp(painter, at, 1.3, QColor(255, 236, 160));
            } else {
                PaintLamp(painter, at, 0.8, QColor(222, 140, 40));
            }
        }
    }
    painter.restore();
}

QImage CarSprite(int heading, int pose, int lamp) {
    QImage painted = BlankSprite(kSize, kSize);
    QPainter painter(&painted);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(kSize / 2.0, kSize / 2.0);
    PaintCar(painter, heading, pose, lamp);
    // The painter must let go of the image before FinishSprite reads it.
    painter.end();
    return FinishSprite(painted);
}

} // namespace velmora::paint
