#pragma once

#include <cstdint>
#include <vector>

#include "import/import_result.hpp"

namespace velmora::osm {

enum class NodeOrigin : uint8_t {
    Crossing, // where streets meet or end: one or more OpenStreetMap nodes
    Bend,     // a node on a street that turns
    Added,    // made by the import to turn or move an arm
};

struct GraphNode {
    int32_t x = 0; // map pixels before the margin
    int32_t y = 0;
    int64_t osmId = 0; // 0 for an added junction
    NodeOrigin origin = NodeOrigin::Crossing;
    bool cut = false;      // a street was cut here by the box or the file
    bool link = false;     // took a moved arm: its own arms are never moved again
    std::vector<int> arms; // edges
    std::vector<int64_t> signals;
};

struct GraphEdge {
    int a = 0;
    int b = 0;
    int64_t way = 0;
    uint16_t highway = 0;
    uint32_t shapeFirst = 0; // into JunctionGraph::shapes, a's end first; none when 0 points
    uint32_t shapeCount = 0;
    bool alive = true;
};

// The road graph while the import shapes it: junctions at whole pixels, two-way
// roads as edges, each with the street's own shape.
class JunctionGraph {
  public:
    int AddNode(int32_t x, int32_t y, int64_t osmId, NodeOrigin origin);
    // A road from `a` to `b`; `shape` points from a to b (none: straight).
    int AddEdge(int a, int b, int64_t way, uint16_t highway, const std::vector<MapPoint>& shape);
    void RemoveEdge(int edge);

    int Other(int edge, int node) const {
        return m_edges[edge].a == node ? m_edges[edge].b : m_edges[edge].a;
    }
    // The edge between `a` and `b`, or -1.
    int EdgeBetween(int a, int b) const;
    // The length of an edge as the cars measure it.
    int Length(int edge) const;
    int64_t Dx(int from, int to) const { return int64_t{m_nodes[to].x} - m_nodes[from].x; }
    int64_t Dy(int from, int to) const { return int64_t{m_nodes[to].y} - m_nodes[from].y; }

    GraphNode& Node(int n) { return m_nodes[n]; }
    const GraphNode& Node(int n) const { return m_nodes[n]; }
    const GraphEdge& Edge(int e) const { return m_edges[e]; }
    GraphEdge& Edge(int e) { return m_edges[e]; }
    int NodeCount() const { return static_cast<int>(m_nodes.size()); }
    int EdgeCount() const { return static_cast<int>(m_edges.size()); }
    std::vector<MapPoint> Shape(int edge) const;
    std::vector<MapPoint>& ShapePoints() { return m_shapes; }

  private:
    std::vector<GraphNode> m_nodes;
    std::vector<GraphEdge> m_edges;
    std::vector<MapPoint> m_shapes;
};

} // namespace velmora::osm
