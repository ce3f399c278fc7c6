/*
 * Turns a network of crossings and curved segments into a graph of straight roads. Crossings
 * become nodes first; then KeptBends picks the points where each segment must bend, and every
 * stretch between two kept points becomes an edge that carries its full curve as shape. Bends are
 * chosen in metres, while nodes and shapes are placed in pixels through the projection.
 */
#include "bends.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora::osm {

namespace {

// Douglas-Peucker, but a point is only kept where both roads it makes are at
// least `minLength` long, so that the chain never has a road too short to
// stop on. Returns the kept indices between 0 and count - 1, in order.
std::vector<uint32_t> KeptBends(const Vec2* points, uint32_t count, double minLength) {
    std::vector<uint32_t> kept;
    // Spans still to examine, as first and last index. count must be at least 1, or count - 1
    // wraps around.
    std::vector<std::pair<uint32_t, uint32_t>> pending{{0, count - 1}};
    while (!pending.empty()) {
        const auto [i, j] = pending.back();
        pending.pop_back();
        // 0 can mean "none found", because k starts at i + 1 and so is never 0.
        uint32_t best = 0;
        double bestDeviation = kBendToleranceMetres;
        for (uint32_t k = i + 1; k < j; ++k) {
            // A point too near either end is passed over even if it deviates most, and the best of
            // the others is taken. With minLength 30, one 20 m from points[i] is out.
            if (Distance(points[i], points[k]) < minLength ||
                Distance(points[k], points[j]) < minLength) {
                continue;
            }
            const double deviation = DistanceToSegment(points[k], points[i], points[j]);
            if (deviation > bestDeviation) {
                best = k;
                bestDeviation = deviation;
            }
        }
        if (best != 0) {
            kept.push_back(best);
            pending.emplace_back(i, best);
            pending.emplace_back(best, j);
        }
    }
    // The stack visits spans out of order, and the caller chains the bends along the segment.
    std::sort(kept.begin(), kept.end());
    return kept;
}

int NodeAt(JunctionGraph& graph, const Projection& projection, Vec2 at, int64_t osmId,
           NodeOrigin origin) {
    // Nodes sit on whole pixels, while ShapeOf passes on the projected points unrounded.
    const MapPoint p = projection.Pixels(at);
    return graph.AddNode(static_cast<int32_t>(std::lround(p.x)),
                         static_cast<int32_t>(std::lround(p.y)), osmId, origin);
}

std::vector<MapPoint> ShapeOf(const Projection& projection, const Vec2* points, uint32_t from,
                              uint32_t to) {
    std::vector<MapPoint> shape;
    shape.reserve(to - from + 1);
    // Both ends are included, so neighbouring shapes share the bend between them: 0 to 4 gives
    // five points.
    for (uint32_t i = from; i <= to; ++i) {
        shape.push_back(projection.Pixels(points[i]));
    }
    return shape;
}

} // namespace

JunctionGraph BuildJunctionGraph(const CrossingNetwork& network, const Projection& projection,
                                 double minRoadMetres, ChangeLog& log) {
    JunctionGraph graph;
    // Segments use their crossing indices directly as node numbers, so the crossings must be added
    // before any bend and in this order.
    for (std::size_t c = 0; c < network.centre.size(); ++c) {
        const int node =
            NodeAt(graph, projection, network.centre[c], network.osmId[c], NodeOrigin::Crossing);
        graph.Node(node).cut = network.cut[c] != 0;
        graph.Node(node).signals = network.signals[c];
    }
    for (const Segment& segment : network.segments) {
        const Vec2* points = &network.points[segment.first];
        const std::vector<uint32_t> bends = KeptBends(points, segment.count, minRoadMetres);
        // A loop needs two bends to form a triangle. With one, its two roads would join the same
        // pair of nodes; with none, the road would lead back to its own node. It is skipped before
        // any bend is added, so no loose nodes remain.
        if (segment.a == segment.b && bends.size() < 2) {
            log.Add("loop-dropped",
                    log.WayName(segment.way, segment.highway) + ": a loop of " +
                        MetresText(segment.length) + " at node " +
                        std::to_string(network.osmId[segment.a]) +
                        " too small for a ring of roads: not kept",
                    {segment.way}, {network.osmId[segment.a]});
            continue;
        }
        int from = segment.a;
        uint32_t fromIndex = 0;
        for (uint32_t k : bends) {
            // k counts within the segment, so the ids, which are stored for the whole network,
            // need segment.first added.
            const int bend = NodeAt(graph, projection, points[k],
                                    network.pointIds[segment.first + k], NodeOrigin::Bend);
            graph.AddEdge(from, bend, segment.way, segment.highway,
                          ShapeOf(projection, points, fromIndex, k));
            from = bend;
            fromIndex = k;
        }
        // The last stretch, or the whole segment when no bend was kept.
        graph.AddEdge(from, segment.b, segment.way, segment.highway,
                      ShapeOf(projection, points, fromIndex, segment.count - 1));
    }
    return graph;
}

} // namespace velmora::osm
