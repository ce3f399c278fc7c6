#pragma once

#include <cstdint>
#include <vector>

#include "change_log.hpp"
#include "street_network.hpp"

namespace velmora::osm {

// The street network with the nodes of each crossing joined: segments run
// between crossings, their shapes starting and ending at the crossings'
// centres.
struct CrossingNetwork {
    std::vector<Vec2> centre;
    std::vector<int64_t> osmId; // the smallest id of the crossing's nodes
    std::vector<char> cut;
    std::vector<std::vector<int64_t>> signals;
    std::vector<int> members; // street nodes joined in each crossing
    std::vector<Segment> segments;
    std::vector<Vec2> points;
    std::vector<int64_t> pointIds;
    int64_t nodesMerged = 0;
};

// Joins the ends of every segment no longer than `mergeMetres` (shortest
// first, while a crossing stays within twice that across), which makes one
// junction of a crossing of two carriageways, a small roundabout or a short
// link. Then drops the segments left inside a crossing (a loop at a single
// node stays, unless it is no longer than the merge distance), and of segments that
// join the same two crossings side by side (a dual carriageway's two halves)
// keeps the more important, shorter one. Every change goes to `log`.
CrossingNetwork MergeCrossings(StreetNetwork network, double mergeMetres,
                               const std::vector<std::string>& classes, ChangeLog& log);

} // namespace velmora::osm
