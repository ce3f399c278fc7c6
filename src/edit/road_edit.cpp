/*
 * Turns a road edit into a plan of steps, or into the reason it is refused, while the graph passed
 * in stays as it was. `Plan` picks the `PlanEdit` overload for the edit's type, which makes its
 * changes through a `CPlanner` holding a working copy and closes with `Finish`. A refusal sticks
 * and turns later planner calls into no-ops, so a plan refused midway can simply run on to
 * `Finish`. New junctions are numbered after the existing ones, so the numbers an edit names stay
 * good while junctions are added.
 */
#include "edit/road_edit.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "crossings.hpp"
#include "edit/edit_command.hpp"
#include "edit/graph_queries.hpp"
#include "planner.hpp"
#include "sim/hit_test.hpp"

namespace velmora::edit {

namespace {

std::string PointText(MapPoint at) {
    return "(" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")";
}

std::string RoadText(int a, int b) {
    return "the road between junctions " + std::to_string(a) + " and " + std::to_string(b);
}

// The point of road a-b nearest to `at`, in whole pixels.
MapPoint Nearest(const Junction& a, const Junction& b, MapPoint at) {
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double squared = dx * dx + dy * dy;
    // `t` is the fraction of the way from `a` to `b`: for a road from (0, 0) to (100, 0) and `at`
    // (30, 12) it is 3000 / 10000 = 0.3, which gives (30, 0). Ends that coincide would divide by
    // zero, so they give `a`.
    double t = squared == 0 ? 0 : ((at.x - a.x) * dx + (at.y - a.y) * dy) / squared;
    // Past either end the nearest point is the end itself; unclamped, the result would lie beyond
    // the road.
    t = std::clamp(t, 0.0, 1.0);
    return {static_cast<int>(std::lround(a.x + t * dx)),
            static_cast<int>(std::lround(a.y + t * dy))};
}

// The old road goes first, since until then it fills the slot at `a` and at `b` that the two
// pieces need. `made` receives the new junction's number even after a refusal, when it is -1.
void SplitAt(CPlanner& planner, int a, int b, MapPoint at, std::vector<int>* made = nullptr) {
    planner.Unlink(a, b);
    const int n = planner.Insert(at);
    planner.Link(a, n);
    planner.Link(n, b);
    if (made != nullptr) {
        made->push_back(n);
    }
}

// A named junction takes precedence: road numbers given along with it are ignored.
bool OnRoad(const RoadEnd& end) {
    return end.junction < 0 && end.roadA >= 0 && end.roadB >= 0;
}

// The junction a road starts or ends at: the one named, a new one, or a new
// one that splits the road it lies on.
int EndJunction(CPlanner& planner, const RoadEnd& end) {
    if (OnRoad(end)) {
        // Both numbers are checked before they index the graph below.
        if (!planner.Exists(end.roadA) || !planner.Exists(end.roadB)) {
            return -1;
        }
        const std::vector<Junction>& graph = planner.Graph();
        std::vector<int> made;
        // The nearest point is worked out, as a value, before the split starts to change the graph
        // that `graph` refers to.
        SplitAt(planner, end.roadA, end.roadB, Nearest(graph[end.roadA], graph[end.roadB], end.at),
                &made);
        return planner.Refused() ? -1 : made.front();
    }
    if (end.junction < 0) {
        return planner.Insert(end.at);
    }
    return planner.Exists(end.junction) ? end.junction : -1;
}

// Declared ahead because the overload for `AddJunction` hands over to this one.
EditPlan PlanEdit(const std::vector<Junction>& junctions, const SplitRoad& edit);

// The road that a junction at `at` would lie on, away from the road's ends;
// none when it lies on no road, or where a road meets a junction.
std::optional<Road> RoadUnder(const std::vector<Junction>& junctions, MapPoint at) {
    const std::optional<Road> road = RoadNear(junctions, at, kHitRadius);
    if (!road) {
        return std::nullopt;
    }
    const Junction& a = junctions[road->a];
    const Junction& b = junctions[road->b];
    const MapPoint on = Nearest(a, b, at);
    // The comparison is made after rounding to whole pixels, so a point that rounds onto an end
    // counts as being at that junction and splits nothing.
    const bool atAnEnd = on == MapPoint{a.x, a.y} || on == MapPoint{b.x, b.y};
    return atAnEnd ? std::nullopt : road;
}

// A junction put on a road joins it, as Split Road does, refused as a split
// would be (the reason leads: a status bar shows only the start of a long
// one): one that stood on the road unjoined would cover it with cars
// passing under.
EditPlan PlanEdit(const std::vector<Junction>& junctions, const AddJunction& edit) {
    if (const std::optional<Road> road = RoadUnder(junctions, edit.at)) {
        return PlanEdit(junctions, SplitRoad{road->a, road->b, edit.at});
    }
    CPlanner planner(junctions);
    planner.Insert(edit.at);
    return planner.Finish("add a junction at " + PointText(edit.at));
}

EditPlan PlanEdit(const std::vector<Junction>& junctions, const AddRoad& edit) {
    CPlanner planner(junctions);
    // `minmax` ignores the order of the ends, so 3-7 and 7-3 are the same road. This has to come
    // before the ends are made: splitting for the first end would remove the very road that the
    // second end still names.
    if (OnRoad(edit.from) && OnRoad(edit.to) &&
        std::minmax(edit.from.roadA, edit.from.roadB) ==
            std::minmax(edit.to.roadA, edit.to.roadB)) {
        planner.Refuse("the road would run along the road between junction " +
                       std::to_string(edit.from.roadA) + " and junction " +
                       std::to_string(edit.from.roadB));
        return planner.Finish({});
    }
    const int from = EndJunction(planner, edit.from);
    const int to = EndJunction(planner, edit.to);
    if (planner.Refused()) {
        return planner.Finish({});
    }
    if (from == to) {
        planner.Refuse("a road needs two junctions, not " + planner.Name(from) + " twice");
        return planner.Finish({});
    }
    std::string description = "add a road from " + planner.Name(from) + " to " + planner.Name(to);
    std::string refusal;
    // Searched once both ends exist and the roads they lie on are split, so the graph already
    // holds the junctions that the new road runs between.
    const std::vector<Crossing> crossings = CrossingsOf(planner.Graph(), from, to, refusal);
    if (!refusal.empty()) {
        planner.Refuse(refusal);
    }
    // The junctions the new road passes, in order. From 2 to 5 across one road, split at a new
    // junction 9, the chain is 2, 9, 5 and the links made are 2-9 and 9-5.
    std::vector<int> chain{from};
    int split = 0;
    for (const Crossing& crossing : crossings) {
        // An existing junction on the way is passed through as it is; only a road crossed between
        // its ends is split, and only those count in `split`.
        if (crossing.junction >= 0) {
            chain.push_back(crossing.junction);
        } else {
            SplitAt(planner, crossing.a, crossing.b, crossing.at, &chain);
            ++split;
        }
    }
    chain.push_back(to);
    for (std::size_t i = 1; i < chain.size(); ++i) {
        planner.Link(chain[i - 1], chain[i]);
    }
    for (const RoadEnd* end : {&edit.from, &edit.to}) {
        if (OnRoad(*end)) {
            description += ", joining " + RoadText(end->roadA, end->roadB);
        }
    }
    if (split > 0) {
        description += ", with a junction where it crosses " +
                       (split == 1 ? std::string("a road") : std::to_string(split) + " roads");
    }
    return planner.Finish(description);
}

EditPlan PlanEdit(const std::vector<Junction>& junctions, const MoveJunction& edit) {
    CPlanner planner(junctions);
    if (!planner.Exists(edit.junction)) {
        return planner.Finish({});
    }
    const std::array<int32_t, 4> roads = junctions[edit.junction].next;
    // All roads come off before the move and go back on after it, because the slot a road takes
    // depends on the direction to its neighbour. Relinking one at a time could find a slot still
    // held by another road of this junction. The list comes from the unedited graph, so unlinking
    // does not shorten it.
    for (int n : roads) {
        if (n != -1) {
            planner.Unlink(edit.junction, n);
        }
    }
    planner.Move(edit.junction, edit.to);
    for (int n : roads) {
        if (n != -1) {
            planner.Link(edit.junction, n);
        }
    }
    return planner.Finish("move junction " + std::to_string(edit.junction) + " to " +
                          PointText(edit.to));
}

EditPlan PlanEdit(const std::vector<Junction>& junctions, const DeleteJunction& edit) {
    CPlanner planner(junctions);
    if (!planner.Exists(edit.junction)) {
        return planner.Finish({});
    }
    for (int n : junctions[edit.junction].next) {
        if (n != -1) {
            planner.Unlink(edit.junction, n);
        }
    }
    // Erased last, when no neighbour links to it any more.
    planner.Erase(edit.junction);
    return planner.Finish("delete junction " + std::to_string(edit.junction));
}

EditPlan PlanEdit(const std::vector<Junction>& junctions, const DeleteRoad& edit) {
    CPlanner planner(junctions);
    // Just the link is taken away; the junctions at its ends are not erased, even if this was
    // their last road.
    planner.Unlink(edit.a, edit.b);
    return planner.Finish("delete " + RoadText(edit.a, edit.b));
}

EditPlan PlanEdit(const std::vector<Junction>& junctions, const SplitRoad& edit) {
    CPlanner planner(junctions);
    if (!planner.Exists(edit.a) || !planner.Exists(edit.b)) {
        return planner.Finish({});
    }
    // The requested point may lie beside the road; the split and its description both use the
    // point moved onto it.
    const MapPoint at = Nearest(junctions[edit.a], junctions[edit.b], edit.at);
    SplitAt(planner, edit.a, edit.b, at);
    return planner.Finish("split " + RoadText(edit.a, edit.b) + " at " + PointText(at));
}

} // namespace

EditPlan Plan(const std::vector<Junction>& junctions, const RoadEdit& edit) {
    // The overload is chosen at compile time for each alternative of `RoadEdit`, so a new kind of
    // edit needs its own `PlanEdit` before this builds.
    return std::visit([&](const auto& e) { return PlanEdit(junctions, e); }, edit);
}

// Works out the whole plan and keeps just its refusal, so the answer cannot differ from what
// `Plan` says for the same graph and edit.
std::string Check(const std::vector<Junction>& junctions, const RoadEdit& edit) {
    return Plan(junctions, edit).refusal;
}

} // namespace velmora::edit
