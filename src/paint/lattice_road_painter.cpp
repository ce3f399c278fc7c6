#include "paint/lattice_road_painter.hpp"

#include <cmath>

#include "paint/palette.hpp"
#include "shapes.hpp"

namespace velmora::paint {

namespace {

// One layer of the road surface: bands along the roads, a box on every
// junction rounded where no road covers its corner, fillets in its inside
// corners.
struct Layer {
    double halfWidth;
    double fillet;
    double outerRadius;
    QColor colour;
};

using RoadMeasure::kDash;
using RoadMeasure::kFillet;
using RoadMeasure::kGap;
using RoadMeasure::kLineHalfWidth;
using RoadMeasure::kSolidEnd;
constexpr double kOuterRadius = 8;

// Quadrant signs of the corner between arm k and arm k + 1.
constexpr double kCornerU[4] = {1, 1, -1, -1};
constexpr double kCornerV[4] = {1, -1, -1, 1};

void Fill(QPainter& painter, const QPolygonF& polygon) {
    painter.drawPolygon(polygon);
}

void PaintLayer(QPainter& painter, const RoadNetwork& network, const Layer& layer) {
    painter.setBrush(layer.colour);
    for (const RoadEdge& edge : network.edges) {
        Fill(painter,
             Band(network.nodes[edge.from].at, network.nodes[edge.to].at, layer.halfWidth));
    }
    for (const RoadNode& node : network.nodes) {
        const double w = layer.halfWidth;
        CornerRadii radii{};
        for (int k = 0; k < 4; ++k) {
            const bool open = !node.arms[k] && !node.arms[(k + 1) % 4];
            radii[k] = open ? layer.outerRadius : 0;
        }
        Fill(painter, RoundedBox(-w, -w, w, w, radii).translated(node.at));
        for (int k = 0; k < 4; ++k) {
            if (node.arms[k] && node.arms[(k + 1) % 4]) {
                Fill(painter,
                     Fillet(kCornerU[k], kCornerV[k], w, layer.fillet).translated(node.at));
            }
        }
    }
}

// The dashed centre line, symmetric about the middle of the road and solid
// on the approach to each junction.
void PaintCentreLine(QPainter& painter, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    const QPointF t = d / length;
    auto line = [&](double from, double to) {
        Fill(painter, SideBand(a, t, from, to, -kLineHalfWidth, kLineHalfWidth));
    };
    const double start = RoadMeasure::kStopLine;
    line(start, kSolidEnd);
    line(length - kSolidEnd, length - start);
    const double middle = length - 2 * (kSolidEnd + kGap);
    const int dashes = static_cast<int>(std::floor((middle + kGap) / (kDash + kGap)));
    const double first = (length - (dashes * (kDash + kGap) - kGap)) / 2;
    for (int i = 0; i < dashes; ++i) {
        const double from = first + i * (kDash + kGap);
        line(from, from + kDash);
    }
}

// Across the lane that comes in on each arm, right in front of the bumper
// of a car that waits there.
void PaintStopLines(QPainter& painter, const RoadNode& node) {
    constexpr double kWidth = RoadMeasure::kStopLineWidth;
    for (int h = 0; h < 4; ++h) {
        if (!node.arms[h]) {
            continue;
        }
        const QPointF out = HeadingVector(h);
        // The incoming lane lies right of the direction of travel, -out.
        Fill(painter,
             SideBand(node.at, out, RoadMeasure::kStopLine - kWidth, RoadMeasure::kStopLine,
                      -(RoadMeasure::kAsphalt - 1.0), -kLineHalfWidth));
    }
}

} // namespace

void PaintRoads(QPainter& painter, const CGround& ground, const RoadNetwork& network) {
    painter.save();
    painter.setTransform(ground.Transform(), true);
    painter.setPen(Qt::NoPen);
    // Each layer follows the asphalt's outline at its own distance, so its
    // inside corners are that much tighter and its outside corners wider;
    // the pavement keeps a little rounding of its own at the block corners.
    const double curbStep = RoadMeasure::kCurb - RoadMeasure::kAsphalt;
    const double pavementStep = RoadMeasure::kPavement - RoadMeasure::kAsphalt;
    PaintLayer(painter, network,
               {RoadMeasure::kPavement, kFillet - pavementStep + 2, kOuterRadius + pavementStep,
                Palette::kPavement});
    PaintLayer(painter, network,
               {RoadMeasure::kCurb, kFillet - curbStep, kOuterRadius + curbStep, Palette::kCurb});
    PaintLayer(painter, network, {RoadMeasure::kAsphalt, kFillet, kOuterRadius, Palette::kAsphalt});
    painter.setBrush(Palette::kMarking);
    for (const RoadEdge& edge : network.edges) {
        PaintCentreLine(painter, network.nodes[edge.from].at, network.nodes[edge.to].at);
    }
    for (const RoadNode& node : network.nodes) {
        if (node.lit) {
            PaintStopLines(painter, node);
        }
    }
    painter.restore();
}

} // namespace velmora::paint
