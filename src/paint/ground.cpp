/*
 * Converts between flat world coordinates and the slanted map picture: a screen point is the
 * origin plus multiples of two unit vectors, less the height, and World inverts that sum for
 * height zero.
 */
#include "paint/ground.hpp"

#include <cmath>

#include "sim/grid_city.hpp"

namespace velmora::paint {

namespace {

double StepLength(int dx, int dy) {
    return std::sqrt(double(dx) * dx + double(dy) * dy);
}

} // namespace

// The steps must stay defined before the vectors that divide by them, because statics in one file
// are initialised in order of definition.
const double CGround::kEastStep = StepLength(GridCity::kEastStepX, GridCity::kEastStepY);
const double CGround::kNorthStep = StepLength(GridCity::kNorthStepX, GridCity::kNorthStepY);
const QPointF CGround::kEast{GridCity::kEastStepX / kEastStep, GridCity::kEastStepY / kEastStep};
const QPointF CGround::kNorth{GridCity::kNorthStepX / kNorthStep,
                              GridCity::kNorthStepY / kNorthStep};

QPointF CGround::Screen(QPointF world, double z) const {
    return m_origin + world.x() * kEast + world.y() * kNorth - QPointF(0, z);
}

QPolygonF CGround::Screen(const QPolygonF& world, double z) const {
    QPolygonF screen;
    screen.reserve(world.size());
    for (const QPointF& point : world) {
        screen << Screen(point, z);
    }
    return screen;
}

QPointF CGround::World(QPointF screen) const {
    const QPointF d = screen - m_origin;
    // Cramer's rule for d = u * kEast + v * kNorth; the axes are not parallel, so det is not zero.
    const double det = kEast.x() * kNorth.y() - kEast.y() * kNorth.x();
    return {(d.x() * kNorth.y() - d.y() * kNorth.x()) / det,
            (kEast.x() * d.y() - kEast.y() * d.x()) / det};
}

QPointF CGround::Lifted(QPointF world, double z) {
    // Any origin would do, since Screen adds it and World subtracts it.
    const CGround ground(QPointF(0, 0));
    return ground.World(ground.Screen(world, z));
}

QTransform CGround::Transform() const {
    return QTransform(kEast.x(), kEast.y(), kNorth.x(), kNorth.y(), m_origin.x(), m_origin.y());
}

} // namespace velmora::paint
