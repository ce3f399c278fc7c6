#pragma once

#include <cstdint>
#include <vector>

#include "geometry.hpp"
#include "osm_reader.hpp"
#include "projection.hpp"

namespace velmora::osm {

// A node where streets meet, a street ends or the box cuts one.
struct StreetNode {
    Vec2 at;
    int64_t osmId = 0;
    bool cut = false; // the street went on beyond it, out of the box or the file
};

// A piece of one way between two street nodes, with the shape between.
struct Segment {
    int a = 0;
    int b = 0;
    uint32_t first = 0; // into StreetNetwork::points and pointIds, a's point first
    uint32_t count = 0;
    int64_t way = 0;
    uint16_t highway = 0;
    double length = 0; // along the shape, metres
};

// A signal node between two street nodes: it belongs to the crossing it is
// close to, if any.
struct ShapeSignal {
    int64_t node = 0;
    int segment = 0;
    double along = 0; // metres from the segment's start
};

struct StreetNetwork {
    std::vector<StreetNode> nodes;
    std::vector<Segment> segments;
    std::vector<Vec2> points;
    std::vector<int64_t> pointIds;
    std::vector<std::vector<int64_t>> nodeSignals; // per node, usually empty
    std::vector<ShapeSignal> shapeSignals;
};

// Splits the runs at every node that two of them share (or one twice) and at
// their ends, projected to metres.
StreetNetwork BuildStreetNetwork(const OsmData& data, const Projection& projection);

} // namespace velmora::osm
