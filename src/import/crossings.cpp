/*
 * Turns a street network into one whose nodes are whole crossings. Clusters is a union-find that
 * also keeps a bounding box per cluster, which stops a chain of short segments from growing into
 * one huge crossing. MergeCrossings needs its steps in this order: clusters, then numbers and
 * centres, then signals, which still look up segments by their old node numbers, then the segment
 * ends rewritten to crossing numbers. The two passes that drop segments come last, since they
 * compare shapes that already start and end at the centres.
 */
#include "crossings.hpp"

#include <algorithm>
#include <numeric>
#include <tuple>

#include "road_classes.hpp"

namespace velmora::osm {

namespace {

// Segments side by side are one road when neither strays further than this
// many merge distances from the other.
constexpr double kBesideFactor = 1.5;

// Union-find over the street nodes. m_low and m_high hold a cluster's bounding box and are up to
// date at its root, so look them up through Root.
class Clusters {
  public:
    explicit Clusters(const std::vector<StreetNode>& nodes)
        : m_parent(nodes.size()), m_low(nodes.size()), m_high(nodes.size()) {
        std::iota(m_parent.begin(), m_parent.end(), 0);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            m_low[i] = m_high[i] = nodes[i].at;
        }
    }

    // Hangs each node it passes on its grandparent, which shortens later lookups; a lookup
    // therefore changes m_parent and cannot be const.
    int Root(int node) {
        while (m_parent[node] != node) {
            m_parent[node] = m_parent[m_parent[node]];
            node = m_parent[node];
        }
        return node;
    }

    // Joins the clusters of `a` and `b` unless the joined one would reach
    // further across than `limit`.
    bool Join(int a, int b, double limit) {
        a = Root(a);
        b = Root(b);
        if (a == b) {
            return false;
        }
        // The box around both clusters, whose diagonal is held against the limit. With a limit of
        // 30 a joint box of 24 by 18 still passes, as its diagonal is exactly 30.
        const Vec2 low{std::min(m_low[a].x, m_low[b].x), std::min(m_low[a].y, m_low[b].y)};
        const Vec2 high{std::max(m_high[a].x, m_high[b].x), std::max(m_high[a].y, m_high[b].y)};
        if (Distance(low, high) > limit) {
            return false;
        }
        // The smaller index stays the root, so that numbering does not depend
        // on the order of joining.
        if (b < a) {
            std::swap(a, b);
        }
        // The box at `b` goes stale here, which does no harm because `b` is no longer a root.
        m_parent[b] = a;
        m_low[a] = low;
        m_high[a] = high;
        return true;
    }

  private:
    std::vector<int> m_parent;
    std::vector<Vec2> m_low;
    std::vector<Vec2> m_high;
};

// Goes from short to long because each join uses up some of the room a crossing has: a long link
// joined early could keep a shorter one out. When Join refuses, the segment simply stays a road
// between two crossings.
void JoinShortSegments(const StreetNetwork& network, double mergeMetres, Clusters& clusters) {
    std::vector<int> order;
    for (std::size_t s = 0; s < network.segments.size(); ++s) {
        const Segment& segment = network.segments[s];
        if (segment.a != segment.b && segment.length <= mergeMetres) {
            order.push_back(static_cast<int>(s));
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](int l, int r) {
        return network.segments[l].length < network.segments[r].length;
    });
    for (int s : order) {
        clusters.Join(network.segments[s].a, network.segments[s].b, 2 * mergeMetres);
    }
}

// Numbers the crossings in the order of their first node and places each at
// the mean of its nodes.
std::vector<int> NumberCrossings(const StreetNetwork& network, Clusters& clusters,
                                 CrossingNetwork& out) {
    const std::size_t count = network.nodes.size();
    // -1 marks a root whose crossing has no number yet.
    std::vector<int> crossingOfRoot(count, -1);
    std::vector<int> crossingOf(count);
    for (std::size_t i = 0; i < count; ++i) {
        // A reference, so that the number given below is there for the later nodes of the same
        // cluster.
        int& crossing = crossingOfRoot[clusters.Root(static_cast<int>(i))];
        if (crossing < 0) {
            crossing = static_cast<int>(out.centre.size());
            out.centre.push_back({0, 0});
            out.osmId.push_back(network.nodes[i].osmId);
            out.cut.push_back(0);
            out.signals.emplace_back();
            out.members.push_back(0);
        }
        crossingOf[i] = crossing;
        const StreetNode& node = network.nodes[i];
        // A sum for now; the loop over the crossings divides it by the member count.
        out.centre[crossing] = out.centre[crossing] + node.at;
        out.osmId[crossing] = std::min(out.osmId[crossing], node.osmId);
        out.cut[crossing] = static_cast<char>(out.cut[crossing] || node.cut);
        for (int64_t signal : network.nodeSignals[i]) {
            out.signals[crossing].push_back(signal);
        }
        ++out.members[crossing];
    }
    for (std::size_t c = 0; c < out.centre.size(); ++c) {
        out.centre[c] = out.centre[c] * (1.0 / out.members[c]);
        // A crossing of three nodes adds 3 to the count, a lone node adds nothing.
        if (out.members[c] > 1) {
            out.nodesMerged += out.members[c];
        }
    }
    return crossingOf;
}

// A signal between street nodes counts for a crossing within the merge
// distance along its street.
void PlaceShapeSignals(const StreetNetwork& network, const std::vector<int>& crossingOf,
                       double mergeMetres, CrossingNetwork& out, ChangeLog& log) {
    for (const ShapeSignal& signal : network.shapeSignals) {
        const Segment& segment = network.segments[signal.segment];
        const double toEnd = segment.length - signal.along;
        // An exact tie goes to the `a` end. With a merge distance of 15, a signal 10 m along a 22
        // m segment goes to `a` (10 against 12), and one 18 m along a 30 m segment goes to `b`, 12
        // m away.
        if (signal.along <= mergeMetres && signal.along <= toEnd) {
            out.signals[crossingOf[segment.a]].push_back(signal.node);
        } else if (toEnd <= mergeMetres) {
            out.signals[crossingOf[segment.b]].push_back(signal.node);
        } else {
            log.Add("signal-dropped",
                    "traffic signals at node " + std::to_string(signal.node) + " on " +
                        log.WayName(segment.way, segment.highway) + " stand " +
                        MetresText(std::min(signal.along, toEnd)) +
                        " from the nearest crossing: not kept",
                    {segment.way}, {signal.node});
        }
    }
    // Sorting brings equal ids together, which `unique` needs to leave each once per crossing.
    for (std::vector<int64_t>& signals : out.signals) {
        std::sort(signals.begin(), signals.end());
        signals.erase(std::unique(signals.begin(), signals.end()), signals.end());
    }
}

// The farthest that any corner of one shape lies from the other shape.
double Apart(const CrossingNetwork& net, const Segment& one, const Segment& other) {
    // Measured both ways, as a short shape can lie close to a long one that strays far from it.
    double apart = 0;
    const Vec2* a = &net.points[one.first];
    const Vec2* b = &net.points[other.first];
    for (uint32_t i = 0; i < one.count; ++i) {
        apart = std::max(apart, DistanceToPolyline(a[i], b, other.count));
    }
    for (uint32_t i = 0; i < other.count; ++i) {
        apart = std::max(apart, DistanceToPolyline(b[i], a, one.count));
    }
    return apart;
}

// Corners are enough here: along a straight piece the distance to a point is greatest at one of
// its ends.
double FarthestFrom(const CrossingNetwork& net, const Segment& segment, Vec2 centre) {
    double farthest = 0;
    for (uint32_t i = 0; i < segment.count; ++i) {
        farthest = std::max(farthest, Distance(net.points[segment.first + i], centre));
    }
    return farthest;
}

// A segment from a crossing back to itself lies inside it when it is no
// longer than the merge distance, or when the crossing joined several nodes
// and the segment stays near them (a roundabout's ring). A loop that reaches
// out, or a turning loop at the end of a close, stays.
bool IsInside(const CrossingNetwork& net, const Segment& segment, double mergeMetres) {
    if (segment.a != segment.b) {
        return false;
    }
    // With a merge distance of 15, a 40 m loop at a crossing of three nodes is inside while no
    // corner lies more than 30 m from the centre; at a lone node the same loop stays.
    return segment.length <= mergeMetres ||
           (net.members[segment.a] > 1 &&
            FarthestFrom(net, segment, net.centre[segment.a]) <= 2 * mergeMetres);
}

// The segments must already carry crossing numbers, since IsInside takes equal ends to mean the
// same crossing.
std::vector<Segment> DropInnerSegments(CrossingNetwork& net, std::vector<Segment> segments,
                                       double mergeMetres, ChangeLog& log) {
    WayTally merged;
    std::vector<Segment> kept;
    for (const Segment& segment : segments) {
        if (IsInside(net, segment, mergeMetres)) {
            merged.Add(segment.way, segment.highway, segment.length, net.osmId[segment.a]);
        } else {
            kept.push_back(segment);
        }
    }
    merged.WriteTo(log, "link-merged", "inside one crossing, merged into its junction");
    return kept;
}

// Sorting puts the segments of one pair of crossings next to each other, the preferred one first,
// so that each is compared with better ones that are already decided.
std::vector<Segment> DropSideBySide(CrossingNetwork& net, std::vector<Segment> segments,
                                    double mergeMetres, const std::vector<std::string>& classes,
                                    ChangeLog& log) {
    // The direction does not matter: 7 to 3 and 3 to 7 both give (3, 7).
    const auto key = [](const Segment& s) {
        return std::make_pair(std::min(s.a, s.b), std::max(s.a, s.b));
    };
    std::vector<int> rank;
    for (const std::string& name : classes) {
        rank.push_back(ClassRank(name));
    }
    // Within one pair of crossings the preferred segment comes first.
    std::vector<int> order(segments.size());
    std::iota(order.begin(), order.end(), 0);
    // The rank is negated to put the higher one first; then the shorter segment wins, then the
    // lower way id.
    std::stable_sort(order.begin(), order.end(), [&](int l, int r) {
        const Segment& a = segments[l];
        const Segment& b = segments[r];
        return std::make_tuple(key(a), -rank[a.highway], a.length, a.way) <
               std::make_tuple(key(b), -rank[b.highway], b.length, b.way);
    });
    std::vector<char> keep(segments.size(), 1);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Segment& segment = segments[order[i]];
        if (segment.a == segment.b) {
            continue;
        }
        // Walks back through the earlier segments of the same pair and stops at the first of
        // another pair or at the start of the list.
        for (std::size_t j = i; j-- > 0 && key(segments[order[j]]) == key(segment);) {
            const Segment& other = segments[order[j]];
            // A segment that was itself dropped must not displace another: the third of three
            // roads may lie near the dropped second and still be far from the first.
            if (keep[order[j]] && Apart(net, segment, other) <= kBesideFactor * mergeMetres) {
                keep[order[i]] = 0;
                log.Add("side-by-side",
                        log.WayName(segment.way, segment.highway) + " runs beside " +
                            log.WayName(other.way, other.highway) + " between nodes " +
                            std::to_string(net.osmId[segment.a]) + " and " +
                            std::to_string(net.osmId[segment.b]) +
                            ": one two-way road kept along way " + std::to_string(other.way),
                        {segment.way, other.way}, {net.osmId[segment.a], net.osmId[segment.b]});
                break;
            }
        }
    }
    std::vector<Segment> kept;
    // The result keeps the order of the input, not the sorted one.
    for (std::size_t s = 0; s < segments.size(); ++s) {
        if (keep[s]) {
            kept.push_back(segments[s]);
        }
    }
    return kept;
}

} // namespace

// `network` is taken by value so that its arrays can be moved into the result. `classes` must be
// the list that the segments' `highway` indexes.
CrossingNetwork MergeCrossings(StreetNetwork network, double mergeMetres,
                               const std::vector<std::string>& classes, ChangeLog& log) {
    Clusters clusters(network.nodes);
    JoinShortSegments(network, mergeMetres, clusters);
    CrossingNetwork out;
    const std::vector<int> crossingOf = NumberCrossings(network, clusters, out);
    PlaceShapeSignals(network, crossingOf, mergeMetres, out, log);

    std::vector<Segment> segments = std::move(network.segments);
    out.points = std::move(network.points);
    out.pointIds = std::move(network.pointIds);
    for (Segment& segment : segments) {
        segment.a = crossingOf[segment.a];
        segment.b = crossingOf[segment.b];
        // The two end points move to the centres while `length` stays as it was, so later
        // comparisons use the street's length from before the merge.
        out.points[segment.first] = out.centre[segment.a];
        out.points[segment.first + segment.count - 1] = out.centre[segment.b];
    }
    segments = DropInnerSegments(out, std::move(segments), mergeMetres, log);
    out.segments = DropSideBySide(out, std::move(segments), mergeMetres, classes, log);
    return out;
}

} // namespace velmora::osm
