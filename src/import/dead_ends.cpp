/*
 * Takes away the roads that lead nowhere and those cut off from the main network. Both functions
 * remove edges and no nodes, so node numbers stay valid and a node may be left with an empty arm
 * list. The graph measures in pixels; `metresPerPixel` serves the log.
 */
#include "dead_ends.hpp"

#include <algorithm>
#include <numeric>

namespace velmora::osm {

// Works from a stack of single-road junctions. On a spur A-B-C with C on a ring, taking A's road
// leaves B with one arm, so B follows; C still has the ring's two roads and ends it.
void PruneDeadEnds(JunctionGraph& graph, double metresPerPixel, ChangeLog& log) {
    WayTally pruned;
    std::vector<int> ends;
    for (int n = 0; n < graph.NodeCount(); ++n) {
        if (graph.Node(n).arms.size() == 1) {
            ends.push_back(n);
        }
    }
    // Each junction is pruned once its last other road has gone; the order
    // does not change the result, only when each is reached.
    while (!ends.empty()) {
        const int end = ends.back();
        ends.pop_back();
        const GraphNode& node = graph.Node(end);
        // The last road may have gone since this junction was listed: of two dead ends joined to
        // each other, the first takes the road of both.
        if (node.arms.size() != 1) {
            continue;
        }
        const int edge = node.arms.front();
        const int other = graph.Other(edge, end);
        const GraphEdge& e = graph.Edge(edge);
        // Tallied before RemoveEdge, while the edge can still be read.
        pruned.Add(e.way, e.highway, graph.Length(edge) * metresPerPixel,
                   node.origin == NodeOrigin::Crossing ? node.osmId : 0, node.cut);
        graph.RemoveEdge(edge);
        if (graph.Node(other).arms.size() == 1) {
            ends.push_back(other);
        }
    }
    pruned.WriteTo(log, "dead-end", "pruned as a dead end");
}

namespace {

struct Part {
    std::vector<int> nodes;
    int64_t length = 0;
};

// Marks a node when it is pushed, so that none is pushed twice. `seen` carries over between calls,
// which keeps the parts apart.
Part Collect(const JunctionGraph& graph, int start, std::vector<char>& seen) {
    Part part;
    std::vector<int> stack{start};
    seen[start] = 1;
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        part.nodes.push_back(n);
        for (int edge : graph.Node(n).arms) {
            const int other = graph.Other(edge, n);
            // A road is met from both its ends; counting it at its `a` end alone keeps the length
            // from doubling.
            if (graph.Edge(edge).a == n) {
                part.length += graph.Length(edge);
            }
            if (!seen[other]) {
                seen[other] = 1;
                stack.push_back(other);
            }
        }
    }
    std::sort(part.nodes.begin(), part.nodes.end());
    return part;
}

void Drop(JunctionGraph& graph, const Part& part, double metresPerPixel, ChangeLog& log) {
    std::vector<int64_t> ways;
    std::vector<int64_t> nodes;
    int64_t junctions = 0;
    for (int n : part.nodes) {
        ++junctions;
        if (graph.Node(n).origin == NodeOrigin::Crossing) {
            nodes.push_back(graph.Node(n).osmId);
        }
        // RemoveEdge shortens this very list, so the front is read afresh each time.
        while (!graph.Node(n).arms.empty()) {
            const int edge = graph.Node(n).arms.front();
            ways.push_back(graph.Edge(edge).way);
            graph.RemoveEdge(edge);
        }
    }
    std::sort(ways.begin(), ways.end());
    ways.erase(std::unique(ways.begin(), ways.end()), ways.end());
    std::string list;
    // The text names five ways at most; the entry itself carries them all.
    for (std::size_t i = 0; i < ways.size() && i < 5; ++i) {
        list += (i == 0 ? "" : ", ") + std::to_string(ways[i]);
    }
    if (ways.size() > 5) {
        list += ", ...";
    }
    log.Add("island-dropped",
            "a part of " + std::to_string(junctions) + " junctions and " +
                MetresText(static_cast<double>(part.length) * metresPerPixel) +
                " of streets (ways " + list + ") does not connect to the largest: dropped",
            std::move(ways), std::move(nodes));
}

} // namespace

int64_t KeepLargestPart(JunctionGraph& graph, double metresPerPixel, ChangeLog& log) {
    std::vector<char> seen(graph.NodeCount(), 0);
    std::vector<Part> parts;
    for (int n = 0; n < graph.NodeCount(); ++n) {
        // A node without roads is no part, so pruned junctions do not count as islands.
        if (!seen[n] && !graph.Node(n).arms.empty()) {
            parts.push_back(Collect(graph, n, seen));
        }
    }
    if (parts.size() < 2) {
        return 0;
    }
    // The longest part wins; among equals the one found first.
    std::size_t largest = 0;
    for (std::size_t p = 1; p < parts.size(); ++p) {
        if (parts[p].length > parts[largest].length) {
            largest = p;
        }
    }
    for (std::size_t p = 0; p < parts.size(); ++p) {
        if (p != largest) {
            Drop(graph, parts[p], metresPerPixel, log);
        }
    }
    return static_cast<int64_t>(parts.size()) - 1;
}

} // namespace velmora::osm
