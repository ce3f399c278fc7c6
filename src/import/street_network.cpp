/*
 * Turns the runs of street ways into a network of street nodes joined by segments. A first sweep
 * counts how often each node is passed, a second makes street nodes of run ends and shared nodes,
 * and a third cuts each run at those nodes. The node table links the three: it maps an id to its
 * count and to its street node, so it has to be complete before the first run is cut.
 */
#include "street_network.hpp"

#include <algorithm>

namespace velmora::osm {

namespace {

// Every node of the runs once, in id order, with how often runs pass it.
struct NodeTable {
    std::vector<int64_t> ids;
    std::vector<int32_t> uses;
    std::vector<int32_t> street; // the street node, or -1 for a shape point

    // The id must be in the table; for another one the result is merely the place where it would
    // be inserted.
    std::size_t Find(int64_t id) const {
        return static_cast<std::size_t>(std::lower_bound(ids.begin(), ids.end(), id) - ids.begin());
    }
};

NodeTable CountUses(const OsmData& data) {
    NodeTable table;
    table.ids = data.runNodes;
    std::sort(table.ids.begin(), table.ids.end());
    std::vector<int64_t> unique;
    // Each round takes one group of equal ids: 5, 7, 7, 9 becomes the ids 5, 7, 9 with the uses 1,
    // 2, 1. A closed run passes its first node twice, which counts as two uses.
    for (std::size_t i = 0; i < table.ids.size();) {
        std::size_t j = i;
        while (j < table.ids.size() && table.ids[j] == table.ids[i]) {
            ++j;
        }
        unique.push_back(table.ids[i]);
        table.uses.push_back(static_cast<int32_t>(j - i));
        i = j;
    }
    table.ids = std::move(unique);
    table.street.assign(table.ids.size(), -1);
    return table;
}

bool IsSignal(const OsmData& data, int64_t id) {
    return std::binary_search(data.signalNodes.begin(), data.signalNodes.end(), id);
}

// Street nodes in id order: the ends of runs and every node used twice.
void MakeStreetNodes(const OsmData& data, const Projection& projection, NodeTable& table,
                     StreetNetwork& network) {
    std::vector<char> isStreet(table.ids.size(), 0);
    std::vector<char> cut(table.ids.size(), 0);
    std::vector<LonLat> where(table.ids.size());
    for (const StreetRun& run : data.runs) {
        const std::size_t first = table.Find(data.runNodes[run.first]);
        const std::size_t last = table.Find(data.runNodes[run.first + run.count - 1]);
        isStreet[first] = isStreet[last] = 1;
        // Combined with "or", since several runs may end at this node and one cut among them is
        // enough to mark it.
        cut[first] |= run.cutAtStart ? 1 : 0;
        cut[last] |= run.cutAtEnd ? 1 : 0;
        for (uint32_t i = run.first; i < run.first + run.count; ++i) {
            where[table.Find(data.runNodes[i])] = data.runLocations[i];
        }
    }
    for (std::size_t i = 0; i < table.ids.size(); ++i) {
        // Two uses may come from two streets that meet or from one street that crosses itself;
        // either way the street has to be split here.
        if (isStreet[i] || table.uses[i] >= 2) {
            table.street[i] = static_cast<int32_t>(network.nodes.size());
            network.nodes.push_back({projection.Metres(where[i]), table.ids[i], cut[i] != 0});
            network.nodeSignals.emplace_back();
            if (IsSignal(data, table.ids[i])) {
                network.nodeSignals.back().push_back(table.ids[i]);
            }
        }
    }
}

// Relies on both ends of the run being street nodes: the first opens a segment and the last closes
// one. If only node 3 in a run 1 2 3 4 5 is also a street node, the segments are 1-3 and 3-5, and
// the stored points 1 2 3 3 4 5.
void CutRun(const OsmData& data, const StreetRun& run, const Projection& projection,
            const NodeTable& table, StreetNetwork& network) {
    Segment segment;
    std::vector<std::pair<int64_t, double>> signals; // shape points of this segment
    const auto begin = [&](int node) {
        segment = Segment{node,        0, static_cast<uint32_t>(network.points.size()), 0, run.way,
                          run.highway, 0};
        signals.clear();
    };
    for (uint32_t i = run.first; i < run.first + run.count; ++i) {
        const int64_t id = data.runNodes[i];
        const int32_t street = table.street[table.Find(id)];
        const Vec2 at = projection.Metres(data.runLocations[i]);
        // Measured before the new point is appended, while the last stored point is still the
        // previous one. The run's first node is skipped, because that point would belong to the
        // run before.
        if (i > run.first) {
            segment.length += Distance(network.points.back(), at);
        }
        if (i == run.first) {
            begin(street);
        } else if (street < 0 && IsSignal(data, id)) {
            // Keeps how far along the segment the signal stands. Signals on street nodes are
            // already in `nodeSignals` and are not taken again.
            signals.emplace_back(id, segment.length);
        }
        network.points.push_back(at);
        network.pointIds.push_back(id);
        ++segment.count;
        if (i > run.first && street >= 0) {
            segment.b = street;
            // The index the segment gets when it is pushed below, so the signals can name it
            // beforehand.
            const int index = static_cast<int>(network.segments.size());
            for (const auto& [node, along] : signals) {
                network.shapeSignals.push_back({node, index, along});
            }
            network.segments.push_back(segment);
            // The shared point is stored again for the next segment, so that each has its own
            // unbroken slice of points. After the run's last node no segment follows.
            if (i + 1 < run.first + run.count) {
                begin(street);
                network.points.push_back(at);
                network.pointIds.push_back(id);
                segment.count = 1;
            }
        }
    }
}

} // namespace

StreetNetwork BuildStreetNetwork(const OsmData& data, const Projection& projection) {
    NodeTable table = CountUses(data);
    StreetNetwork network;
    MakeStreetNodes(data, projection, table, network);
    network.points.reserve(data.runNodes.size() + data.runs.size());
    for (const StreetRun& run : data.runs) {
        CutRun(data, run, projection, table, network);
    }
    return network;
}

} // namespace velmora::osm
