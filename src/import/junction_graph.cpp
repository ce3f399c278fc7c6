/*
 * Keeps the road graph in three vectors whose indices serve as handles: a node lists the edges
 * that end at it, an edge names its two nodes, and the shape of an edge is a slice of one shared
 * point vector. Adding appends and removing only marks and detaches, so an index once handed out
 * stays valid. Both nodes must exist before an edge joins them.
 */
#include "junction_graph.hpp"

#include <algorithm>

#include "sim/edge_length.hpp"

namespace velmora::osm {

int JunctionGraph::AddNode(int32_t x, int32_t y, int64_t osmId, NodeOrigin origin) {
    GraphNode node;
    node.x = x;
    node.y = y;
    node.osmId = osmId;
    node.origin = origin;
    m_nodes.push_back(std::move(node));
    return static_cast<int>(m_nodes.size()) - 1;
}

int JunctionGraph::AddEdge(int a, int b, int64_t way, uint16_t highway,
                           const std::vector<MapPoint>& shape) {
    GraphEdge edge;
    edge.a = a;
    edge.b = b;
    edge.way = way;
    edge.highway = highway;
    // The slice starts where the shared vector ends now, so this has to be read before the insert
    // below.
    edge.shapeFirst = static_cast<uint32_t>(m_shapes.size());
    edge.shapeCount = static_cast<uint32_t>(shape.size());
    m_shapes.insert(m_shapes.end(), shape.begin(), shape.end());
    m_edges.push_back(edge);
    const int index = static_cast<int>(m_edges.size()) - 1;
    m_nodes[a].arms.push_back(index);
    m_nodes[b].arms.push_back(index);
    return index;
}

// The edge keeps its slot and its shape points; a loop over all edge indices therefore has to
// check `alive`, while a loop over arms does not.
void JunctionGraph::RemoveEdge(int edge) {
    GraphEdge& e = m_edges[edge];
    e.alive = false;
    for (int node : {e.a, e.b}) {
        std::vector<int>& arms = m_nodes[node].arms;
        arms.erase(std::remove(arms.begin(), arms.end(), edge), arms.end());
    }
}

// Searches only the arms of `a`, so a removed edge is not found; of several parallel edges the one
// added first is returned.
int JunctionGraph::EdgeBetween(int a, int b) const {
    for (int edge : m_nodes[a].arms) {
        if (Other(edge, a) == b) {
            return edge;
        }
    }
    return -1;
}

int JunctionGraph::Length(int edge) const {
    const GraphEdge& e = m_edges[edge];
    return EdgeLength(Dx(e.a, e.b), Dy(e.a, e.b));
}

std::vector<MapPoint> JunctionGraph::Shape(int edge) const {
    const GraphEdge& e = m_edges[edge];
    if (e.shapeCount == 0) {
        return {{double(m_nodes[e.a].x), double(m_nodes[e.a].y)},
                {double(m_nodes[e.b].x), double(m_nodes[e.b].y)}};
    }
    return {m_shapes.begin() + e.shapeFirst, m_shapes.begin() + e.shapeFirst + e.shapeCount};
}

} // namespace velmora::osm
