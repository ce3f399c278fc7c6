/*
 * Turns a graph of junctions, linked by index through `next` with -1 for no road, into ground
 * geometry for painting: a plate for each junction and a band for each road. PlanStreets computes
 * the nodes first and then the roads, and both take their points from GroundPointOf, so a road
 * ends exactly at the centres of its plates. A node or road computed alone comes out the same as
 * in the whole plan.
 */
#include "street_plan.hpp"

#include <algorithm>
#include <cmath>

#include "paint/ground.hpp"
#include "paint/road_measure.hpp"
#include "sim/directions.hpp"
#include "street_geometry.hpp"

namespace velmora::paint {

namespace {

// Where the centre line of the arm in `direction` leaves every other arm of
// the junction at `from`: an arm at a sharp angle θ still covers it up to
// kAsphalt / sin θ from the centre.
double ClearStart(const std::vector<Junction>& junctions, int from, QPointF direction) {
    const QPointF at = GroundPointOf(junctions[from]);
    double clear = RoadMeasure::kStopLine;
    for (int n : junctions[from].next) {
        if (n == -1) {
            continue;
        }
        const QPointF other = UnitVector(GroundPointOf(junctions[n]) - at);
        const double cosine = QPointF::dotProduct(direction, other);
        // The upper bound leaves out the road itself, whose cosine is about 1, and keeps the sine
        // away from zero. At 30° the cosine is 0.866 and the sine 0.5, so the line starts 2 *
        // kAsphalt + kStopLineWidth from the centre, unless the stop line or another arm puts it
        // farther out.
        if (cosine > 0 && cosine < 0.9999) {
            const double sine = std::sqrt(1 - cosine * cosine);
            clear = std::max(clear, RoadMeasure::kAsphalt / sine + RoadMeasure::kStopLineWidth);
        }
    }
    return clear;
}

} // namespace

QPointF GroundPointOf(const Junction& junction) {
    static const CGround kMapGround(QPointF(0, 0));
    return kMapGround.World(QPointF(junction.x, junction.y));
}

StreetNode StreetNodeOf(const std::vector<Junction>& junctions, int j) {
    StreetNode node;
    node.at = GroundPointOf(junctions[j]);
    node.lit = junctions[j].kind != -1;
    for (int n : junctions[j].next) {
        if (n != -1) {
            const QPointF d = GroundPointOf(junctions[n]) - node.at;
            node.arms.push_back({UnitVector(d), std::hypot(d.x(), d.y())});
        }
    }
    // PaintPlate pairs each arm with the one after it, so the order must be by angle, not by slot
    // in `next`.
    std::sort(node.arms.begin(), node.arms.end(), [](const StreetArm& a, const StreetArm& b) {
        return AngleOf(a.direction) < AngleOf(b.direction);
    });
    return node;
}

Street StreetOf(const std::vector<Junction>& junctions, int a, int b) {
    Street street;
    street.from = GroundPointOf(junctions[a]);
    street.to = GroundPointOf(junctions[b]);
    const QPointF along = UnitVector(street.to - street.from);
    street.clearFrom = ClearStart(junctions, a, along);
    // Measured back from `to`, hence the reversed direction.
    street.clearTo = ClearStart(junctions, b, -along);
    return street;
}

void ForEachRoad(const std::vector<Junction>& junctions,
                 const std::function<void(int from, int to)>& road) {
    for (std::size_t j = 0; j < junctions.size(); ++j) {
        // A road filed under North or East at both its ends would be reported twice.
        for (int h : {Heading::North, Heading::East}) {
            if (junctions[j].next[h] != -1) {
                road(static_cast<int>(j), junctions[j].next[h]);
            }
        }
    }
}

StreetPlan PlanStreets(const std::vector<Junction>& junctions) {
    StreetPlan plan;
    plan.nodes.reserve(junctions.size());
    for (std::size_t j = 0; j < junctions.size(); ++j) {
        plan.nodes.push_back(StreetNodeOf(junctions, static_cast<int>(j)));
    }
    ForEachRoad(junctions,
                [&](int from, int to) { plan.streets.push_back(StreetOf(junctions, from, to)); });
    return plan;
}

double PlateReach() {
    return kMaxFilletReach + RoadMeasure::kPavement;
}

} // namespace velmora::paint
