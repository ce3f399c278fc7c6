/*
 * Reshapes the junction graph so that the roads of a junction take different headings, off the
 * screen axes and long enough. Resolver works through a queue: Visit merges short roads away,
 * drops a road that overlaps another, then tries to turn a road, move one to a new junction or
 * straighten a bend, and drops the weakest when nothing else works. Arms are snapshots of a
 * junction's roads, so a failed attempt must leave the graph untouched and a successful one ends
 * the visit. FindBrokenJunction checks a graph separately and also reports dead ends, which
 * Resolver leaves standing.
 */
#include "headings.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <numbers>

#include "import/import_options.hpp"
#include "road_classes.hpp"
#include "sim/directions.hpp"
#include "sim/edge_length.hpp"

namespace velmora::osm {

namespace {

// Neighbouring roads closer than this count as one on top of the other; exactly 20 degrees is
// still apart.
constexpr double kOverlapDegrees = 20;
// Counted from the border of a sector, not its middle, so a road may start up to 105 degrees from
// the middle of the sector it is given.
constexpr double kMaxTurnDegrees = 60;
// A turned road ends this far inside its sector, so that rounding to whole
// pixels can never put it back on the border.
constexpr double kSectorMarginDegrees = 10;
// Turns this small are first tried by moving a junction a few pixels.
constexpr double kNudgeDegrees = 5;
// Nudge tries rings of 1, 2 and 3 pixels with eight places each, 24 at most.
constexpr int kNudgePixels = 3;
// The road out to a new bend or link junction.
constexpr int kLinkPixels = kMinRoadPixels + 10;
// A junction visited more often than this only drops roads until it fits.
constexpr int kMaxVisits = 24;

// Indexed by heading, clockwise: 90 times the index is the middle of the sector, and (index + 2) %
// 4 is the opposite heading.
constexpr std::array<const char*, 4> kHeadingNames = {"North", "East", "South", "West"};

// Compass degrees (0 north, 90 east) of a step on the map, which the
// projection turned by 45 degrees.
double BearingOf(int64_t dx, int64_t dy) {
    // dx + dy grows to the east and dx - dy to the north: a step of (10, -10) has bearing 0 and
    // (10, 0) has 45. Steps along a screen axis thus fall on 45, 135, 225 or 315, the borders
    // between the sectors.
    const double degrees = std::atan2(static_cast<double>(dx + dy), static_cast<double>(dx - dy)) *
                           180 / std::numbers::pi;
    return degrees < 0 ? degrees + 360 : degrees;
}

// From `from` to `to` in (-180, 180].
double Turn(double from, double to) {
    // fmod keeps the sign of the difference and stays under 360 either way, so one correction is
    // enough: from 350 to 10 gives -340, then 20.
    double d = std::fmod(to - from, 360.0);
    if (d <= -180) {
        d += 360;
    } else if (d > 180) {
        d -= 360;
    }
    return d;
}

// The map step of `length` pixels in compass direction `bearing`.
std::array<int32_t, 2> StepOf(double bearing, double length) {
    // The reverse of BearingOf: bearing 0 with length 100 gives (71, -71). Rounding to whole
    // pixels can shift the bearing a little, so callers test the heading of the step again.
    const double radians = bearing * std::numbers::pi / 180;
    const double east = std::sin(radians);
    const double north = std::cos(radians);
    return {static_cast<int32_t>(std::lround(length * (east + north) / std::numbers::sqrt2)),
            static_cast<int32_t>(std::lround(length * (east - north) / std::numbers::sqrt2))};
}

// Such a road lies on the border of two sectors and so inside neither.
bool OnAxis(int64_t dx, int64_t dy) {
    return dx == 0 || dy == 0;
}

int Heading(int64_t dx, int64_t dy) {
    return HeadingOfDelta(static_cast<int>(dx), static_cast<int>(dy));
}

// One road as seen from one junction. The values are copies and go out of date once the road or
// either of its ends changes.
struct Arm {
    int edge = 0;
    int other = 0;
    double bearing = 0;
    int heading = 0;
    bool onAxis = false;
    int length = 0;
    int rank = 0;
    int64_t way = 0;
};

// The degrees an arm must turn to lie inside `sector`, 0 when it does.
double TurnNeeded(const Arm& arm, int sector) {
    // An arm on an axis may carry this heading and still sits on the border, so it counts as
    // needing a turn. An arm at 50 degrees meant for sector 0 needs 50 - 45 = 5, plus the 0.001.
    if (arm.heading == sector && !arm.onAxis) {
        return 0;
    }
    // On a border the turn is tiny but not nothing.
    return std::max(std::abs(Turn(90.0 * sector, arm.bearing)) - 45, 0.0) + 0.001;
}

// Whether the headings of `sectors` (one per arm, arms in clockwise order)
// go round the junction in the same order as the arms.
bool KeepsOrder(const std::vector<int>& sectors) {
    // One or two roads are in order whichever way they go round.
    if (sectors.size() < 3) {
        return true;
    }
    // Adds up the clockwise steps from each sector to the next, which make exactly one round of 4
    // when the order holds. Sectors 0, 1, 3 give 1 + 2 + 1 = 4; sectors 0, 3, 1 give 3 + 2 + 3 =
    // 8.
    int round = 0;
    for (std::size_t i = 0; i < sectors.size(); ++i) {
        round += (sectors[(i + 1) % sectors.size()] - sectors[i] + 4) % 4;
    }
    return round == 4;
}

struct Assignment {
    std::vector<int> sectors;
    double largest = 0;
    double total = 0;
};

// The sectors for the arms that turn them least: the largest turn first, then
// the sum. Empty when some arm would turn too far.
Assignment BestAssignment(const std::vector<Arm>& arms) {
    Assignment best;
    // Goes through the orders of the four headings and gives the first ones to the arms, so no
    // heading is given twice and `arms` must hold four at most. With fewer arms the same choice
    // comes up again, which the strict comparisons below pass over.
    std::array<int, 4> order = {0, 1, 2, 3};
    do {
        std::vector<int> sectors(order.begin(), order.begin() + arms.size());
        if (!KeepsOrder(sectors)) {
            // `continue` still runs the loop's condition, which moves on to the next order.
            continue;
        }
        Assignment candidate{sectors, 0, 0};
        bool feasible = true;
        for (std::size_t i = 0; i < arms.size(); ++i) {
            const double turn = TurnNeeded(arms[i], sectors[i]);
            feasible = feasible && turn <= kMaxTurnDegrees;
            candidate.largest = std::max(candidate.largest, turn);
            candidate.total += turn;
        }
        if (feasible && (best.sectors.empty() || candidate.largest < best.largest ||
                         (candidate.largest == best.largest && candidate.total < best.total))) {
            best = candidate;
        }
    } while (std::next_permutation(order.begin(), order.end()));
    return best;
}

// Owns the queue and the visit counts for one run over a graph it changes in place; graph and log
// must outlive it.
class Resolver {
  public:
    Resolver(JunctionGraph& graph, const std::vector<std::string>& classes, double metresPerPixel,
             ChangeLog& log)
        : m_graph(graph), m_metresPerPixel(metresPerPixel), m_log(log) {
        for (const std::string& name : classes) {
            m_rank.push_back(ClassRank(name));
        }
    }

    void Run() {
        for (int n = 0; n < m_graph.NodeCount(); ++n) {
            Queue(n);
        }
        while (!m_queue.empty()) {
            const int node = m_queue.front();
            m_queue.pop_front();
            // Cleared before the visit, so that the visit can put the same junction back in the
            // queue.
            m_queued[node] = 0;
            // A junction that was merged away or straightened out has no roads left and needs no
            // visit.
            if (!m_graph.Node(node).arms.empty()) {
                ++m_visits[node];
                Visit(node);
            }
        }
    }

  private:
    // Makes one change at most and returns, because `arms` no longer describes the junction after
    // it. Later attempts reuse the same `arms`, which is why an attempt that returns false may not
    // have touched the graph.
    void Visit(int node) {
        if (ContractShortRoad(node)) {
            return;
        }
        const std::vector<Arm> arms = ArmsOf(node);
        if (Fits(arms)) {
            return;
        }
        Queue(node); // whatever changes now, look again
        if (DropOverlap(node, arms)) {
            return;
        }
        // The 25th visit is the first forced one. Turning and moving can disturb a neighbour,
        // whose own fix may disturb this junction again; dropping a road cannot be undone that
        // way.
        const bool forced = m_visits[node] > kMaxVisits;
        if (!forced && arms.size() <= 4 && TurnIntoSectors(node, arms)) {
            return;
        }
        // A link junction does not pass its roads on to a further link, which could otherwise grow
        // into a chain.
        if (!forced && arms.size() >= 3 && !m_graph.Node(node).link && MoveArm(node, arms)) {
            return;
        }
        if (!forced && arms.size() == 2 && m_graph.Node(node).origin != NodeOrigin::Crossing &&
            Straighten(node, arms)) {
            return;
        }
        // `arms` did not fit, so there is at least one road in conflict for this to find.
        DropWeakest(node, arms);
    }

    void Queue(int node) {
        // Junctions added during the run have numbers past the end of both vectors, which grow
        // here.
        if (static_cast<std::size_t>(node) >= m_queued.size()) {
            m_queued.resize(node + 1, 0);
            m_visits.resize(node + 1, 0);
        }
        if (!m_queued[node]) {
            m_queued[node] = 1;
            m_queue.push_back(node);
        }
    }

    // For a junction that moved or took over roads: the bearings at the far ends have changed as
    // well.
    void QueueWithNeighbours(int node) {
        Queue(node);
        for (int edge : m_graph.Node(node).arms) {
            Queue(m_graph.Other(edge, node));
        }
    }

    // Everything is measured from `node`; from the other end the same road has the opposite
    // bearing.
    Arm ArmOf(int node, int edge) const {
        Arm arm;
        arm.edge = edge;
        arm.other = m_graph.Other(edge, node);
        const int64_t dx = m_graph.Dx(node, arm.other);
        const int64_t dy = m_graph.Dy(node, arm.other);
        arm.bearing = BearingOf(dx, dy);
        arm.heading = Heading(dx, dy);
        arm.onAxis = OnAxis(dx, dy);
        arm.length = m_graph.Length(edge);
        arm.rank = m_rank[m_graph.Edge(edge).highway];
        arm.way = m_graph.Edge(edge).way;
        return arm;
    }

    // Clockwise from north.
    std::vector<Arm> ArmsOf(int node) const {
        std::vector<Arm> arms;
        for (int edge : m_graph.Node(node).arms) {
            arms.push_back(ArmOf(node, edge));
        }
        // DropOverlap, MoveArm and KeepsOrder rely on this order. The edge number settles equal
        // bearings, so the result does not depend on the order of the arm list.
        std::sort(arms.begin(), arms.end(), [](const Arm& a, const Arm& b) {
            return a.bearing != b.bearing ? a.bearing < b.bearing : a.edge < b.edge;
        });
        return arms;
    }

    // Five roads can never fit, as the fifth must meet a heading already taken.
    static bool Fits(const std::vector<Arm>& arms) {
        std::array<bool, 4> used{};
        for (const Arm& arm : arms) {
            if (arm.onAxis || used[arm.heading]) {
                return false;
            }
            used[arm.heading] = true;
        }
        return true;
    }

    // Whether `a` gives way to `b`: a lower class, then a longer road, then a
    // higher way id.
    static bool Weaker(const Arm& a, const Arm& b) {
        if (a.rank != b.rank) {
            return a.rank < b.rank;
        }
        if (a.length != b.length) {
            return a.length > b.length;
        }
        if (a.way != b.way) {
            return a.way > b.way;
        }
        // The edge number comes last so that of two different roads exactly one is the weaker.
        return a.edge > b.edge;
    }

    std::string Where(int node) const {
        const GraphNode& n = m_graph.Node(node);
        switch (n.origin) {
        case NodeOrigin::Crossing:
            return "the junction at node " + std::to_string(n.osmId);
        case NodeOrigin::Bend:
            return "the bend at node " + std::to_string(n.osmId);
        case NodeOrigin::Added:
            break;
        }
        return "the junction added at pixel (" + std::to_string(n.x) + ", " + std::to_string(n.y) +
               ")";
    }

    // Junctions made by AddedNode carry id 0 and are left out, having no node to point to.
    std::vector<int64_t> NodeIds(std::initializer_list<int> nodes) const {
        std::vector<int64_t> ids;
        for (int node : nodes) {
            if (m_graph.Node(node).osmId != 0) {
                ids.push_back(m_graph.Node(node).osmId);
            }
        }
        return ids;
    }

    std::string WayName(int edge) const {
        return m_log.WayName(m_graph.Edge(edge).way, m_graph.Edge(edge).highway);
    }

    std::string Metres(int pixels) const { return MetresText(pixels * m_metresPerPixel); }

    // Moves the end `from` of `edge` to `to`.
    void Reattach(int edge, int from, int to) {
        // The edge's end and both arm lists must change together, or the road would be seen from
        // one side only. Its number, way and class stay the same.
        GraphEdge& e = m_graph.Edge(edge);
        (e.a == from ? e.a : e.b) = to;
        std::vector<int>& arms = m_graph.Node(from).arms;
        arms.erase(std::remove(arms.begin(), arms.end(), edge), arms.end());
        m_graph.Node(to).arms.push_back(edge);
    }

    int AddedNode(int node, std::array<int32_t, 2> step) {
        const GraphNode& n = m_graph.Node(node);
        return m_graph.AddNode(n.x + step[0], n.y + step[1], 0, NodeOrigin::Added);
    }

    // The junction that stays when two become one: a crossing before a bend
    // before an added junction, then the lower number.
    int Survivor(int a, int b) const {
        // Rests on the numeric values of NodeOrigin running in this order.
        const auto order = [&](int n) {
            return std::make_pair(static_cast<int>(m_graph.Node(n).origin), n);
        };
        return order(a) < order(b) ? a : b;
    }

    // Stops after one contraction, since that changes the arm list this loop walks.
    bool ContractShortRoad(int node) {
        for (int edge : m_graph.Node(node).arms) {
            if (m_graph.Length(edge) < kMinRoadPixels) {
                Contract(edge);
                return true;
            }
        }
        return false;
    }

    void Contract(int edge) {
        // A copy, because its ends and way are still needed for the log after the edge is removed.
        const GraphEdge e = m_graph.Edge(edge);
        const int keep = Survivor(e.a, e.b);
        const int gone = keep == e.a ? e.b : e.a;
        m_log.Add("short-road",
                  WayName(edge) + ": " + Metres(m_graph.Length(edge)) + " between " + Where(e.a) +
                      " and " + Where(e.b) + ", shorter than a car needs to stop (" +
                      std::to_string(kMinRoadPixels) + " px, " + Metres(kMinRoadPixels) +
                      "): the two are one junction",
                  {e.way}, NodeIds({e.a, e.b}));
        GraphNode& kept = m_graph.Node(keep);
        const GraphNode& lost = m_graph.Node(gone);
        // Two crossings meet halfway. Otherwise the survivor keeps its place, so a bend never
        // pulls a crossing off its spot. The sum is taken in 64 bits so that it cannot overflow.
        if (kept.origin == NodeOrigin::Crossing && lost.origin == NodeOrigin::Crossing) {
            kept.x = static_cast<int32_t>((int64_t{kept.x} + lost.x) / 2);
            kept.y = static_cast<int32_t>((int64_t{kept.y} + lost.y) / 2);
        }
        kept.cut = kept.cut || lost.cut;
        kept.signals.insert(kept.signals.end(), lost.signals.begin(), lost.signals.end());
        std::sort(kept.signals.begin(), kept.signals.end());
        m_graph.RemoveEdge(edge);
        // A copy of the list, as Reattach and RemoveEdge change the original during the loop.
        const std::vector<int> moving = m_graph.Node(gone).arms;
        for (int other : moving) {
            const int far = m_graph.Other(other, gone);
            // `twin` is the road the survivor already has to the same neighbour, negative when
            // there is none. It is `other` itself when that road joins the two merged junctions
            // and would become a loop.
            const int twin = far == keep ? other : m_graph.EdgeBetween(keep, far);
            if (twin < 0) {
                Reattach(other, gone, keep);
            } else if (twin == other) {
                m_log.Add("side-by-side",
                          WayName(other) + " ran beside " + WayName(edge) + " between " +
                              Where(e.a) + " and " + Where(e.b) + ": it goes with them",
                          {m_graph.Edge(other).way, e.way}, NodeIds({e.a, e.b}));
                m_graph.RemoveEdge(other);
            } else {
                KeepOneOf(keep, twin, other, gone);
            }
        }
        QueueWithNeighbours(keep);
    }

    // Two roads from `node` to one neighbour after a contraction: the more
    // important stays; `edge` still hangs at `from`.
    void KeepOneOf(int node, int twin, int edge, int from) {
        // The two are measured from different junctions, as `edge` has not been moved over yet.
        const Arm kept = ArmOf(node, twin);
        const Arm other = ArmOf(from, edge);
        const bool swap = Weaker(kept, other);
        const int drop = swap ? twin : edge;
        const int stay = swap ? edge : twin;
        m_log.Add("side-by-side",
                  WayName(drop) + " runs beside " + WayName(stay) + " to " +
                      Where(m_graph.Other(edge, from)) + ": one road kept",
                  {m_graph.Edge(drop).way, m_graph.Edge(stay).way}, NodeIds({node}));
        m_graph.RemoveEdge(drop);
        // A surviving twin already hangs at `node`; only `edge` has to be moved there, and after
        // the twin has gone.
        if (swap) {
            Reattach(edge, from, node);
        }
    }

    void Drop(int node, const Arm& arm, const std::string& why) {
        m_log.Add("arm-dropped", WayName(arm.edge) + " at " + Where(node) + ": " + why, {arm.way},
                  NodeIds({node}));
        m_graph.RemoveEdge(arm.edge);
        // Both ends are looked at again, since a heading has come free at each.
        Queue(node);
        Queue(arm.other);
    }

    bool DropOverlap(int node, const std::vector<Arm>& arms) {
        if (arms.size() < 2) {
            return false;
        }
        std::size_t pair = 0;
        double smallest = 360;
        for (std::size_t i = 0; i < arms.size(); ++i) {
            const Arm& next = arms[(i + 1) % arms.size()];
            // Adding 360 covers the pair across north: from 350 to 5 the gap is 5 - 350 + 360 = 15
            // degrees, which is an overlap.
            const double gap = std::fmod(next.bearing - arms[i].bearing + 360, 360.0);
            if (gap < smallest) {
                smallest = gap;
                pair = i;
            }
        }
        if (smallest >= kOverlapDegrees) {
            return false;
        }
        // A bend that folds back loses the bend, not the street.
        if (arms.size() == 2 && m_graph.Node(node).origin != NodeOrigin::Crossing &&
            Straighten(node, arms)) {
            return true;
        }
        const Arm& a = arms[pair];
        const Arm& b = arms[(pair + 1) % arms.size()];
        const Arm& weak = Weaker(a, b) ? a : b;
        const Arm& strong = Weaker(a, b) ? b : a;
        Drop(node, weak,
             "within " + std::to_string(std::lround(smallest)) + " degrees of " +
                 WayName(strong.edge) + ", it would run on top of it: dropped");
        return true;
    }

    // Turns one arm per visit; Visit has queued the junction again, so the others get their turn
    // later. When no assignment is feasible `sectors` is empty, the loop does not run and the
    // result is false.
    bool TurnIntoSectors(int node, const std::vector<Arm>& arms) {
        const Assignment best = BestAssignment(arms);
        for (std::size_t i = 0; i < best.sectors.size(); ++i) {
            const double turn = TurnNeeded(arms[i], best.sectors[i]);
            if (turn > 0 && TurnArm(node, arms[i], best.sectors[i], turn)) {
                return true;
            }
        }
        return false;
    }

    bool TurnArm(int node, const Arm& arm, int sector, double turn) {
        // The far end is tried first, and from there the road points the opposite way: East (1)
        // here is West (3) there.
        if (turn <= kNudgeDegrees && (Nudge(arm.other, node, arm.edge, (sector + 2) % 4) ||
                                      Nudge(node, arm.other, arm.edge, sector))) {
            return true;
        }
        return Bend(node, arm, sector, turn);
    }

    // Moves `moving` by a few pixels so that its road to `fixed` lies inside
    // `sector` (seen from `moving`), keeping the heading and length of every
    // other road it has.
    bool Nudge(int moving, int fixed, int edge, int sector) {
        const GraphNode& m = m_graph.Node(moving);
        const GraphNode& f = m_graph.Node(fixed);
        // Goes from near to far, so the first place that fits is in the smallest ring. A road with
        // the step (0, -50) lies on the border at 315 degrees; one pixel makes it (1, -50), about
        // 316, just inside North.
        for (int d = 1; d <= kNudgePixels; ++d) {
            for (const auto& [ox, oy] : std::array<std::pair<int, int>, 8>{
                     {{d, 0}, {0, d}, {-d, 0}, {0, -d}, {d, d}, {-d, d}, {-d, -d}, {d, -d}}}) {
                const int64_t x = int64_t{m.x} + ox;
                const int64_t y = int64_t{m.y} + oy;
                if (NudgeFits(moving, x, y, edge, f, sector)) {
                    // Logged before the move, as Where prints the pixel of an added junction.
                    m_log.Add("arm-turned",
                              WayName(edge) + ": " + Where(moving) + " moved by (" +
                                  std::to_string(ox) + ", " + std::to_string(oy) +
                                  ") px so that the road lies inside the " + kHeadingNames[sector] +
                                  " heading, off the screen's axis",
                              {m_graph.Edge(edge).way}, NodeIds({moving}));
                    m_graph.Node(moving).x = static_cast<int32_t>(x);
                    m_graph.Node(moving).y = static_cast<int32_t>(y);
                    QueueWithNeighbours(moving);
                    return true;
                }
            }
        }
        return false;
    }

    bool NudgeFits(int moving, int64_t x, int64_t y, int edge, const GraphNode& fixed,
                   int sector) const {
        const int64_t dx = fixed.x - x;
        const int64_t dy = fixed.y - y;
        if (OnAxis(dx, dy) || Heading(dx, dy) != sector || EdgeLength(dx, dy) < kMinRoadPixels) {
            return false;
        }
        // The other roads must not pay for the move: each keeps its heading, stays off the axes
        // and stays long enough. Two that share a heading rule the place out, so a junction with a
        // second conflict is not nudged.
        std::array<bool, 4> used{};
        used[sector] = true;
        for (int other : m_graph.Node(moving).arms) {
            if (other == edge) {
                continue;
            }
            const GraphNode& far = m_graph.Node(m_graph.Other(other, moving));
            const int64_t ex = far.x - x;
            const int64_t ey = far.y - y;
            const int before =
                Heading(far.x - m_graph.Node(moving).x, far.y - m_graph.Node(moving).y);
            if (OnAxis(ex, ey) || Heading(ex, ey) != before || used[before] ||
                EdgeLength(ex, ey) < kMinRoadPixels) {
                return false;
            }
            used[before] = true;
        }
        return true;
    }

    // Turns the arm through a new bend one short road out, inside `sector`.
    bool Bend(int node, const Arm& arm, int sector, double turn) {
        // There must be room for the stretch out to the bend and a road of full minimum length
        // beyond it.
        if (arm.length < kLinkPixels + kMinRoadPixels) {
            return false;
        }
        // Limits the link to 35 degrees either side of the sector's middle. An arm at 50 meant for
        // sector 0 leaves at 35, a turn of 15, which is also the logged figure: 5 past the border
        // plus the margin of 10. The bearing may fall outside 0 to 360, which StepOf's sine and
        // cosine accept.
        const double limit = 45 - kSectorMarginDegrees;
        const double bearing =
            90.0 * sector + std::clamp(Turn(90.0 * sector, arm.bearing), -limit, limit);
        const std::array<int32_t, 2> step = StepOf(bearing, kLinkPixels);
        const GraphNode& n = m_graph.Node(node);
        const GraphNode& far = m_graph.Node(arm.other);
        const int64_t rx = far.x - (int64_t{n.x} + step[0]);
        const int64_t ry = far.y - (int64_t{n.y} + step[1]);
        // Tested on the rounded step and before anything is added, so that a refusal leaves the
        // graph as it was.
        if (OnAxis(step[0], step[1]) || Heading(step[0], step[1]) != sector ||
            EdgeLength(rx, ry) < kMinRoadPixels) {
            return false;
        }
        const int bend = AddedNode(node, step);
        m_log.Add(
            "arm-turned",
            WayName(arm.edge) + " at " + Where(node) + ": turned by " +
                std::to_string(std::lround(turn + kSectorMarginDegrees)) + " degrees into the " +
                kHeadingNames[sector] + " heading through a bend " + Metres(kLinkPixels) +
                " out, " +
                (arm.onAxis ? "as it lay along a screen axis" : "as its own heading was taken"),
            {arm.way}, NodeIds({node}));
        const GraphEdge e = m_graph.Edge(arm.edge);
        // The old edge now runs from the bend to its far end, and a new edge of the same way and
        // class fills the gap back to `node`.
        Reattach(arm.edge, node, bend);
        m_graph.AddEdge(node, bend, e.way, e.highway, {});
        // The bend has two roads that must fit in their turn, and the far junction now sees its
        // road from another direction.
        Queue(node);
        Queue(bend);
        Queue(arm.other);
        return true;
    }

    // Moves the weaker road of two neighbours onto a new junction one short
    // road out along the stronger one.
    bool MoveArm(int node, const std::vector<Arm>& arms) {
        std::vector<std::size_t> pairs(arms.size());
        for (std::size_t i = 0; i < arms.size(); ++i) {
            pairs[i] = i;
        }
        const auto gap = [&](std::size_t i) {
            return std::fmod(arms[(i + 1) % arms.size()].bearing - arms[i].bearing + 360, 360.0);
        };
        // Two roads in one heading come first, then the closest.
        const auto shared = [&](std::size_t i) {
            // 0 sorts before 1, so pairs in one heading lead however wide their gap.
            return arms[i].heading == arms[(i + 1) % arms.size()].heading ? 0 : 1;
        };
        std::stable_sort(pairs.begin(), pairs.end(), [&](std::size_t l, std::size_t r) {
            return std::make_pair(shared(l), gap(l)) < std::make_pair(shared(r), gap(r));
        });
        // Takes the first pair that has room. The stronger road stays in line and the weaker one
        // is moved onto it.
        for (std::size_t i : pairs) {
            const Arm& a = arms[i];
            const Arm& b = arms[(i + 1) % arms.size()];
            if (MoveOnto(node, Weaker(a, b) ? b : a, Weaker(a, b) ? a : b)) {
                return true;
            }
        }
        return false;
    }

    bool MoveOnto(int node, const Arm& keep, const Arm& move) {
        // The link has to lie inside the heading of `keep`, which a road on an axis does not have.
        // Were both roads to lead to one neighbour, the link would have two roads to it.
        if (keep.onAxis || keep.length < kLinkPixels + kMinRoadPixels || keep.other == move.other) {
            return false;
        }
        const GraphNode& n = m_graph.Node(node);
        // Shrinks the step of the whole road in proportion: on a road three times kLinkPixels
        // long, the link stands a third of the way along.
        const double f = static_cast<double>(kLinkPixels) / keep.length;
        const std::array<int32_t, 2> step = {
            static_cast<int32_t>(std::lround(m_graph.Dx(node, keep.other) * f)),
            static_cast<int32_t>(std::lround(m_graph.Dy(node, keep.other) * f))};
        const GraphNode& far = m_graph.Node(keep.other);
        const GraphNode& moved = m_graph.Node(move.other);
        const int64_t x = int64_t{n.x} + step[0];
        const int64_t y = int64_t{n.y} + step[1];
        // Checks the rounded link and the two roads that will start from it, the moved one
        // included, as its length changes with its new end.
        if (OnAxis(step[0], step[1]) || Heading(step[0], step[1]) != keep.heading ||
            EdgeLength(far.x - x, far.y - y) < kMinRoadPixels ||
            EdgeLength(moved.x - x, moved.y - y) < kMinRoadPixels) {
            return false;
        }
        const int link = AddedNode(node, step);
        m_graph.Node(link).link = true;
        m_log.Add("arm-moved",
                  WayName(move.edge) + " at " + Where(node) + ": moved onto a new junction " +
                      Metres(kLinkPixels) + " along " + WayName(keep.edge) + ", as " +
                      std::to_string(m_graph.Node(node).arms.size()) +
                      " roads met where a junction takes four",
                  {move.way, keep.way}, NodeIds({node}));
        // Afterwards `node` has one road fewer: it loses `keep` and `move` and gains the short
        // road to the link. The link has three, back to `node` and on to the two far junctions.
        const GraphEdge kept = m_graph.Edge(keep.edge);
        Reattach(keep.edge, node, link);
        Reattach(move.edge, node, link);
        m_graph.AddEdge(node, link, kept.way, kept.highway, {});
        Queue(node);
        Queue(link);
        Queue(keep.other);
        Queue(move.other);
        return true;
    }

    // A bend whose two roads cannot take two headings goes, its neighbours
    // joined by one road.
    bool Straighten(int node, const std::vector<Arm>& arms) {
        const Arm& a = arms[0];
        const Arm& b = arms[1];
        const GraphNode& one = m_graph.Node(a.other);
        const GraphNode& two = m_graph.Node(b.other);
        // Joining the neighbours would make a loop if they are the same junction, and a second
        // road side by side if they are already joined.
        if (a.other == b.other || m_graph.EdgeBetween(a.other, b.other) >= 0 ||
            EdgeLength(two.x - one.x, two.y - one.y) < kMinRoadPixels) {
            return false;
        }
        m_log.Add("bend-dropped",
                  WayName(a.edge) + " at " + Where(node) +
                      ": the street folds back too sharply for two headings; the roads on "
                      "either side are joined",
                  {a.way, b.way}, NodeIds({node}));
        // Road `a` now spans both sides under its own way. `node` is left without roads, and Run
        // passes over it.
        Reattach(a.edge, node, b.other);
        m_graph.RemoveEdge(b.edge);
        Queue(a.other);
        Queue(b.other);
        return true;
    }

    void DropWeakest(int node, const std::vector<Arm>& arms) {
        std::array<int, 4> users{};
        for (const Arm& arm : arms) {
            ++users[arm.heading];
        }
        const Arm* weakest = nullptr;
        for (const Arm& arm : arms) {
            // A road alone in its heading and off the axes is spared, however weak it is; among
            // those in conflict the weakest goes. `weakest` is null if `arms` has no conflict, so
            // call this only for arms that do not fit.
            const bool conflict = arm.onAxis || users[arm.heading] > 1;
            if (conflict && (weakest == nullptr || Weaker(arm, *weakest))) {
                weakest = &arm;
            }
        }
        std::string why = weakest->onAxis ? "it lies along a screen axis and cannot turn"
                                          : std::string("no heading is left for it (") +
                                                kHeadingNames[weakest->heading] + " is taken)";
        Drop(node, *weakest, why + ": dropped");
    }

    JunctionGraph& m_graph;
    std::vector<int> m_rank; // per street class
    double m_metresPerPixel;
    ChangeLog& m_log;
    std::deque<int> m_queue;
    // 1 while the node waits in m_queue, so that it is not in there twice.
    std::vector<char> m_queued;
    // Visits per node made while it had roads, held against kMaxVisits.
    std::vector<int> m_visits;
};

} // namespace

// Dropped roads can leave a junction with a single road, which Fits accepts.
void ResolveJunctions(JunctionGraph& graph, const std::vector<std::string>& classes,
                      double metresPerPixel, ChangeLog& log) {
    Resolver(graph, classes, metresPerPixel, log).Run();
}

// Returns the first fault found, or an empty string when there is none. Nodes without roads pass.
std::string FindBrokenJunction(const JunctionGraph& graph) {
    for (int n = 0; n < graph.NodeCount(); ++n) {
        std::array<bool, 4> used{};
        for (int edge : graph.Node(n).arms) {
            const int other = graph.Other(edge, n);
            const int64_t dx = graph.Dx(n, other);
            const int64_t dy = graph.Dy(n, other);
            const int heading = Heading(dx, dy);
            std::string fault;
            // The first test that holds names the fault. The axis test leads because the heading
            // of a road on a border says nothing certain about its sector.
            if (OnAxis(dx, dy)) {
                fault = "a road along a screen axis";
            } else if (used[heading]) {
                fault = std::string("two roads heading ") + kHeadingNames[heading];
            } else if (graph.Length(edge) < kMinRoadPixels) {
                fault = "a road of " + std::to_string(graph.Length(edge)) + " px";
            } else if (graph.Node(n).arms.size() < 2) {
                fault = "a dead end";
            }
            if (!fault.empty()) {
                return "junction at (" + std::to_string(graph.Node(n).x) + ", " +
                       std::to_string(graph.Node(n).y) + ") has " + fault;
            }
            used[heading] = true;
        }
    }
    return {};
}

} // namespace velmora::osm
