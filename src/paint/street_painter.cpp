#include "street_painter.hpp"

#include <QPainterPath>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

#include "paint/palette.hpp"
#include "paint/road_measure.hpp"
#include "shapes.hpp"
#include "street_geometry.hpp"

namespace velmora::paint {

namespace {

using namespace RoadMeasure;

// One layer of the road surface at its distance from the centre lines, with
// its own rounding of the inside corners: each layer follows the asphalt's
// outline, so the pavement's corners are tighter and it keeps a little
// rounding of its own at the block corners.
struct Layer {
    double halfWidth;
    double fillet;
    QColor colour;
};

const Layer kLayers[] = {
    {kPavement, kFillet - (kPavement - kAsphalt) + 2, Palette::kPavement},
    {kCurb, kFillet - (kCurb - kAsphalt), Palette::kCurb},
    {kAsphalt, kFillet, Palette::kAsphalt},
};

constexpr int kPlatePoints = 40;

void PaintPlate(QPainter& painter, const StreetNode& node, const Layer& layer) {
    painter.drawPolygon(Ellipse(node.at, layer.halfWidth, layer.halfWidth, kPlatePoints));
    const std::size_t arms = node.arms.size();
    for (std::size_t k = 0; arms >= 2 && k < arms; ++k) {
        const std::optional<QPolygonF> fillet = CornerFillet(
            node.at, node.arms[k], node.arms[(k + 1) % arms], layer.halfWidth, layer.fillet);
        if (fillet) {
            painter.drawPolygon(*fillet);
        }
    }
}

QPainterPath PathAlong(const std::vector<QPointF>& points) {
    QPainterPath path(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        path.lineTo(points[i]);
    }
    return path;
}

// A band of `halfWidth` along a winding course, square at its ends and round
// where it turns.
QPainterPath WindingBand(const std::vector<QPointF>& course, double halfWidth,
                         Qt::PenJoinStyle join) {
    QPainterPathStroker stroker;
    stroker.setWidth(2 * halfWidth);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(join);
    return stroker.createStroke(PathAlong(course));
}

void PaintLayer(QPainter& painter, const StreetPlan& plan, const Layer& layer) {
    painter.setBrush(layer.colour);
    for (const Street& street : plan.streets) {
        if (street.via.empty()) {
            painter.drawPolygon(Band(street.from, street.to, layer.halfWidth));
        } else {
            painter.drawPath(WindingBand(CourseOf(street), layer.halfWidth, Qt::RoundJoin));
        }
    }
    for (const StreetNode& node : plan.nodes) {
        PaintPlate(painter, node, layer);
    }
}

// The points of `course` from `from` to `to` along it (distances from its
// start).
std::vector<QPointF> PieceOf(const std::vector<QPointF>& course, double from, double to) {
    std::vector<QPointF> piece;
    double walked = 0;
    for (std::size_t i = 1; i < course.size() && walked < to; ++i) {
        const QPointF d = course[i] - course[i - 1];
        const double length = std::hypot(d.x(), d.y());
        const double next = walked + length;
        if (length > 0 && next > from) {
            const QPointF t = d / length;
            if (piece.empty()) {
                piece.push_back(course[i - 1] + t * (std::max(from, walked) - walked));
            }
            piece.push_back(course[i - 1] + t * (std::min(to, next) - walked));
        }
        walked = next;
    }
    return piece;
}

// The dashed centre line, solid on the approach to each junction and
// symmetric about the middle of the road, along the road's course.
void PaintCentreLine(QPainter& painter, const Street& street) {
    const std::vector<QPointF> course = CourseOf(street);
    const double length = CourseLength(course);
    const QPointF t = (street.to - street.from) / length;
    const double start = std::min(street.clearFrom, length / 2);
    const double end = std::max(length - street.clearTo, length / 2);
    auto line = [&](double from, double to) {
        if (street.via.empty()) {
            painter.drawPolygon(
                SideBand(street.from, t, from, to, -kLineHalfWidth, kLineHalfWidth));
        } else if (const std::vector<QPointF> piece = PieceOf(course, from, to);
                   piece.size() >= 2) {
            painter.drawPath(WindingBand(piece, kLineHalfWidth, Qt::MiterJoin));
        }
    };
    const double solidFrom = std::max(kSolidEnd, start + kDash);
    const double solidTo = std::min(length - kSolidEnd, end - kDash);
    const double middle = solidTo - solidFrom - 2 * kGap;
    const int dashes = static_cast<int>(std::floor((middle + kGap) / (kDash + kGap)));
    if (dashes < 1) {
        line(start, end);
        return;
    }
    line(start, solidFrom);
    line(solidTo, end);
    const double first = solidFrom + kGap + (middle - (dashes * (kDash + kGap) - kGap)) / 2;
    for (int i = 0; i < dashes; ++i) {
        const double from = first + i * (kDash + kGap);
        line(from, from + kDash);
    }
}

// Across the lane that comes in on each arm, right in front of the bumper
// of a car that waits there.
void PaintStopLines(QPainter& painter, const StreetNode& node) {
    for (const StreetArm& arm : node.arms) {
        // The incoming lane lies right of the direction of travel, against
        // the arm.
        painter.drawPolygon(SideBand(node.at, arm.direction, kStopLine - kStopLineWidth, kStopLine,
                                     -(kAsphalt - 1.0), -kLineHalfWidth));
    }
}

} // namespace

void PaintStreets(QPainter& painter, const CGround& ground, const StreetPlan& plan) {
    painter.save();
    painter.setTransform(ground.Transform(), true);
    painter.setPen(Qt::NoPen);
    for (const Layer& layer : kLayers) {
        PaintLayer(painter, plan, layer);
    }
    painter.setBrush(Palette::kMarking);
    for (const Street& street : plan.streets) {
        PaintCentreLine(painter, street);
    }
    for (const StreetNode& node : plan.nodes) {
        if (node.lit) {
            PaintStopLines(painter, node);
        }
    }
    painter.restore();
}

double PavementCornerRadius() {
    return kLayers[0].fillet;
}

} // namespace velmora::paint
