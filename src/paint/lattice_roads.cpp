/*
 * Turns a city plan, or just a junction kind, into a road network: nodes in world units and edges
 * that refer to them by index. Node j of NetworkOf is junction j of the plan, while
 * NeighbourhoodOf puts the junction itself at index 0 and its neighbours after it. Edges run from
 * their South or West end to the North or East one, and Clearance measures the distance to their
 * centre lines.
 */
#include "paint/lattice_roads.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "paint/ground.hpp"
#include "sim/directions.hpp"

namespace velmora::paint {

namespace {

// Clamping t keeps the nearest point on the road: for a road from (0, 0) to (100, 0) and the point
// (130, 40), t is 1 and the distance 50. The ends must differ, or length2 is zero and the division
// has no meaning.
double SegmentDistance(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t = std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0);
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

double StepOf(int h) {
    return h % 2 == 0 ? CGround::kNorthStep : CGround::kEastStep;
}

// Heading::North and Heading::East point away from the West or South end.
RoadEdge EdgeFrom(int a, int b, int heading) {
    return heading == Heading::North || heading == Heading::East ? RoadEdge{a, b} : RoadEdge{b, a};
}

} // namespace

QPointF HeadingVector(int h) {
    static const QPointF vectors[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    return vectors[h];
}

// Infinity when there are no roads, so any limit on the distance is then met.
double RoadNetwork::Clearance(QPointF world) const {
    double nearest = std::numeric_limits<double>::infinity();
    for (const RoadEdge& edge : edges) {
        nearest = std::min(nearest, SegmentDistance(world, nodes[edge.from].at, nodes[edge.to].at));
    }
    return nearest;
}

RoadNetwork NetworkOf(const CityPlan& plan) {
    RoadNetwork network;
    for (std::size_t j = 0; j < plan.junctions.size(); ++j) {
        const Junction& junction = plan.junctions[j];
        RoadNode node;
        node.at = plan.World(static_cast<int>(j));
        node.lit = junction.kind != -1;
        for (int h = 0; h < 4; ++h) {
            node.arms[h] = junction.next[h] != -1;
            // Each road once, from its North or East end's point of view.
            if ((h == Heading::North || h == Heading::East) && node.arms[h]) {
                network.edges.push_back(EdgeFrom(static_cast<int>(j), junction.next[h], h));
            }
        }
        network.nodes.push_back(node);
    }
    return network;
}

RoadNetwork NeighbourhoodOf(int kind) {
    RoadNetwork network;
    RoadNode centre;
    centre.lit = kind != -1;
    for (int h = 0; h < 4; ++h) {
        centre.arms[h] = !((kind == 3 && h == Heading::North) || (kind == 2 && h == Heading::West));
    }
    network.nodes.push_back(centre);
    for (int h = 0; h < 4; ++h) {
        if (!centre.arms[h]) {
            continue;
        }
        RoadNode neighbour;
        neighbour.at = HeadingVector(h) * StepOf(h);
        neighbour.lit = true;
        neighbour.arms[OppositeHeading(h)] = true;
        network.nodes.push_back(neighbour);
        // The neighbour must be in the list already, since its index is taken from the list's
        // size.
        network.edges.push_back(EdgeFrom(0, static_cast<int>(network.nodes.size()) - 1, h));
    }
    return network;
}

} // namespace velmora::paint
