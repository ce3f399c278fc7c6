/*
 * Turns the shaped JunctionGraph into the finished ImportResult. BuildWorld numbers the junctions
 * that still have arms, measures the streets' extent and derives one offset that moves everything
 * inside the margin. Junctions, roads and areas are all placed with that offset, so they stay
 * aligned. The numbering must be complete before any junction or road is written, as both refer to
 * junctions by number. The graph needs at least one junction with an arm; it is only read here,
 * while the log receives the signals that were lost.
 */
#include "world_build.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <tuple>

#include "load/road_graph_check.hpp"
#include "sim/directions.hpp"

namespace velmora::osm {

namespace {

// In map pixels before the margin; fractional, because the points of a shape need not lie on whole
// pixels.
struct Extent {
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;
};

// Sorts from top to bottom, then left to right: (5,2), (1,7), (9,2) becomes (5,2), (9,2), (1,7).
// The node number breaks ties, so the same graph gives the same junction numbers each time. Nodes
// without arms are left out.
std::vector<int> LiveNodesInOrder(const JunctionGraph& graph) {
    std::vector<int> nodes;
    for (int n = 0; n < graph.NodeCount(); ++n) {
        if (!graph.Node(n).arms.empty()) {
            nodes.push_back(n);
        }
    }
    std::sort(nodes.begin(), nodes.end(), [&](int a, int b) {
        const GraphNode& l = graph.Node(a);
        const GraphNode& r = graph.Node(b);
        return std::make_tuple(l.y, l.x, a) < std::make_tuple(r.y, r.x, b);
    });
    return nodes;
}

// Removed edges keep their slot in the graph and are only marked, so they have to be passed over
// here.
std::vector<int> LiveEdges(const JunctionGraph& graph) {
    std::vector<int> edges;
    for (int e = 0; e < graph.EdgeCount(); ++e) {
        if (graph.Edge(e).alive) {
            edges.push_back(e);
        }
    }
    return edges;
}

// A street's shape from junction to junction: its ends follow the junctions,
// which the import may have moved.
std::vector<MapPoint> SnappedShape(const JunctionGraph& graph, int edge) {
    // A copy, so the graph's own points stay as they are. It needs two points or more: with a
    // single one, the second end would overwrite the first.
    std::vector<MapPoint> shape = graph.Shape(edge);
    const GraphNode& a = graph.Node(graph.Edge(edge).a);
    const GraphNode& b = graph.Node(graph.Edge(edge).b);
    shape.front() = {double(a.x), double(a.y)};
    shape.back() = {double(b.x), double(b.y)};
    return shape;
}

Extent ExtentOf(const JunctionGraph& graph, const std::vector<int>& nodes,
                const std::vector<int>& edges) {
    // Starts from a real junction, not from 0, which would pull the map's origin into the extent.
    // The list must not be empty.
    const double x = graph.Node(nodes.front()).x;
    const double y = graph.Node(nodes.front()).y;
    Extent extent{x, y, x, y};
    const auto add = [&](double x, double y) {
        extent.minX = std::min(extent.minX, x);
        extent.minY = std::min(extent.minY, y);
        extent.maxX = std::max(extent.maxX, x);
        extent.maxY = std::max(extent.maxY, y);
    };
    for (int n : nodes) {
        add(graph.Node(n).x, graph.Node(n).y);
    }
    // A curved street can bulge out beyond both of its junctions, so the junctions alone would
    // give too small a map.
    for (int e : edges) {
        for (const MapPoint& p : SnappedShape(graph, e)) {
            add(p.x, p.y);
        }
    }
    return extent;
}

// Added junctions have no OpenStreetMap id and are counted instead: a0, a1 and so on, in the order
// of the calls. The letter keeps a crossing and a bend apart.
std::string Label(const GraphNode& node, int& added) {
    switch (node.origin) {
    case NodeOrigin::Crossing:
        return "n" + std::to_string(node.osmId);
    case NodeOrigin::Bend:
        return "b" + std::to_string(node.osmId);
    case NodeOrigin::Added:
        break;
    }
    return "a" + std::to_string(added++);
}

// Writes one junction per entry of `nodes`, in the same order, so that a junction's position in
// the result equals its number in `indexOf`. Neighbours may come later in the list, which is why
// `indexOf` has to be filled beforehand.
void PlaceJunctions(const JunctionGraph& graph, const std::vector<int>& nodes,
                    const std::vector<int>& indexOf, int32_t ox, int32_t oy, ImportResult& result) {
    int added = 0;
    for (int n : nodes) {
        const GraphNode& node = graph.Node(n);
        Junction junction;
        junction.x = node.x + ox;
        junction.y = node.y + oy;
        for (int edge : node.arms) {
            const int other = graph.Other(edge, n);
            const int heading = HeadingOfDelta(static_cast<int>(graph.Dx(n, other)),
                                               static_cast<int>(graph.Dy(n, other)));
            // There is one slot per heading: a second arm with the same heading would silently
            // replace the first, so the graph must already hold at most one.
            junction.next[heading] = indexOf[other];
        }
        // Derived from the filled slots, so it has to follow the loop over the arms.
        junction.kind = DeriveJunctionKind(junction.next);
        result.junctions.push_back(junction);
        result.labels.push_back(Label(node, added));
        if (!node.signals.empty()) {
            result.signalSites.push_back(
                {static_cast<int>(result.junctions.size()) - 1, node.signals});
        }
        // A junction with exactly two arms counts as a bend, whatever its origin.
        result.report.bends += node.arms.size() == 2 ? 1 : 0;
    }
}

// Goes through all nodes of the graph, since those that lost their arms are missing from the
// ordered list. The ids of one node are joined into a single entry, as in "12, 34".
void NoteLostSignals(const JunctionGraph& graph, ChangeLog& log) {
    for (int n = 0; n < graph.NodeCount(); ++n) {
        const GraphNode& node = graph.Node(n);
        if (node.arms.empty() && !node.signals.empty()) {
            std::string ids;
            for (int64_t id : node.signals) {
                ids += (ids.empty() ? "" : ", ") + std::to_string(id);
            }
            log.Add("signal-dropped",
                    "traffic signals at node " + ids +
                        ": their junction went with its streets, not kept",
                    {}, node.signals);
        }
    }
}

// Uses the projection and offset of the streets, without rounding to whole pixels. `outer` is read
// by ring number and must be as long as `rings`.
std::vector<Ring> MapRings(const RawArea& area, const Projection& projection, double ox,
                           double oy) {
    std::vector<Ring> rings;
    for (std::size_t r = 0; r < area.rings.size(); ++r) {
        Ring ring;
        ring.outer = area.outer[r];
        for (const LonLat& at : area.rings[r]) {
            const MapPoint p = projection.Pixels(projection.Metres(at));
            ring.points.push_back({p.x + ox, p.y + oy});
        }
        rings.push_back(std::move(ring));
    }
    return rings;
}

// Buildings keep their height, levels and id, while grounds keep only their kind and rings. Areas
// have no part in the extent, so their points may lie beyond the map's edges or below 0.
void PlaceFeatures(const OsmData& data, const Projection& projection, double ox, double oy,
                   MapFeatures& features) {
    for (const RawArea& area : data.areas) {
        std::vector<Ring> rings = MapRings(area, projection, ox, oy);
        switch (area.kind) {
        case AreaKind::Building:
            features.buildings.push_back(
                {std::move(rings), area.heightMetres, area.levels, area.osmId, area.fromWay});
            break;
        case AreaKind::Water:
            features.grounds.push_back({GroundKind::Water, std::move(rings)});
            break;
        case AreaKind::Park:
            features.grounds.push_back({GroundKind::Park, std::move(rings)});
            break;
        case AreaKind::Wood:
            features.grounds.push_back({GroundKind::Wood, std::move(rings)});
            break;
        case AreaKind::Field:
            features.grounds.push_back({GroundKind::Field, std::move(rings)});
            break;
        }
    }
}

} // namespace

ImportResult BuildWorld(const JunctionGraph& graph, const Projection& projection,
                        const OsmData& data, ChangeLog& log) {
    const std::vector<int> nodes = LiveNodesInOrder(graph);
    const std::vector<int> edges = LiveEdges(graph);
    const Extent extent = ExtentOf(graph, nodes, edges);
    // Rounded outwards to whole pixels: streets from 10.4 to 99.2 take 100 - 10 = 90 pixels, plus
    // a margin on both sides.
    const double width = std::ceil(extent.maxX) - std::floor(extent.minX) + 2 * kMapMargin;
    const double height = std::ceil(extent.maxY) - std::floor(extent.minY) + 2 * kMapMargin;
    // Tested while the sizes are still doubles, before they are narrowed to int.
    if (width > kCoordinateLimit || height > kCoordinateLimit) {
        throw std::invalid_argument(
            "the streets span " + std::to_string(std::llround(width)) + " x " +
            std::to_string(std::llround(height)) + " pixels, more than a world's " +
            std::to_string(kCoordinateLimit) + ": choose a smaller scale or a smaller box");
    }
    // Subtracts the same rounded minimum as the width: with a minimum of 10.4 a point there lands
    // 0.4 pixels inside the margin. The offset is whole, so junctions stay on whole pixels.
    const auto ox = static_cast<int32_t>(kMapMargin - std::floor(extent.minX));
    const auto oy = static_cast<int32_t>(kMapMargin - std::floor(extent.minY));

    ImportResult result;
    result.mapWidth = static_cast<int>(width);
    result.mapHeight = static_cast<int>(height);
    // Stays -1 for nodes without arms. No road may end at one, so arms and living edges must
    // agree.
    std::vector<int> indexOf(graph.NodeCount(), -1);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        indexOf[nodes[i]] = static_cast<int>(i);
    }
    PlaceJunctions(graph, nodes, indexOf, ox, oy, result);
    result.roads.reserve(edges.size());
    int64_t pixels = 0;
    std::vector<int64_t> ways;
    for (int e : edges) {
        const GraphEdge& edge = graph.Edge(e);
        std::vector<MapPoint> shape = SnappedShape(graph, e);
        for (MapPoint& p : shape) {
            p = {p.x + ox, p.y + oy};
        }
        result.roads.push_back({indexOf[edge.a], indexOf[edge.b], std::move(shape),
                                log.ClassName(edge.highway), edge.way});
        // Adds the length as the cars measure it, not the length along the drawn shape, so the
        // report's street metres follow the simulation.
        pixels += graph.Length(e);
        ways.push_back(edge.way);
    }
    std::sort(ways.begin(), ways.end());
    NoteLostSignals(graph, log);
    PlaceFeatures(data, projection, ox, oy, result.features);

    ImportReport& report = result.report;
    // A way split into several roads counts once: the sorted ways 7, 7, 9 give 2. The list itself
    // is not used again.
    report.waysInWorld = std::unique(ways.begin(), ways.end()) - ways.begin();
    report.junctions = static_cast<int64_t>(result.junctions.size());
    report.roads = static_cast<int64_t>(result.roads.size());
    report.signalJunctions = static_cast<int64_t>(result.signalSites.size());
    // 5000 pixels at 2 pixels per metre make 2500 metres, and so 25 cars at one per 100 metres.
    report.streetMetres = static_cast<double>(pixels) / projection.PixelsPerMetre();
    // At least one car: 40 metres would otherwise round to 0.
    report.carsPer100Metres = std::max<int64_t>(1, std::llround(report.streetMetres / 100));
    report.buildings = static_cast<int64_t>(result.features.buildings.size());
    report.groundAreas = static_cast<int64_t>(result.features.grounds.size());
    report.mapWidth = result.mapWidth;
    report.mapHeight = result.mapHeight;
    // Comes last, when every junction has its neighbours and its kind.
    CheckRoadGraph(result.junctions, "the imported road graph");
    return result;
}

} // namespace velmora::osm
