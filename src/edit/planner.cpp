/*
 * Turns single graph operations into a checked list of steps. Each operation returns at once if an
 * earlier one was refused, then tests its own conditions, fills an EditStep and hands it to Add,
 * which applies it to the working graph and records it. Later checks therefore see the effect of
 * earlier steps, and the order of calls matters: a road must be unlinked before another can take
 * its slot. Finish turns the list into a command, or passes on the refusal.
 */
#include "planner.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "graph_steps.hpp"
#include "load/road_graph_check.hpp"
#include "sim/directions.hpp"
#include "sim/edge_length.hpp"
#include "sim/road_rules.hpp"

namespace velmora::edit {

namespace {

constexpr const char* kHeadingNames[4] = {"North", "East", "South", "West"};

std::string PointText(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

} // namespace

CPlanner::CPlanner(const std::vector<Junction>& junctions)
    : m_graph(junctions), m_original(static_cast<int>(junctions.size())) {}

// Keeps the first reason, since later ones may only follow from it. `why` must not be empty: an
// empty refusal counts as none.
void CPlanner::Refuse(std::string why) {
    if (!Refused()) {
        m_refusal = std::move(why);
    }
}

std::string CPlanner::Name(int junction) const {
    // Numbers from m_original up were given out by this planner and mean nothing to the user, so
    // those junctions are named by place. With 5 junctions at the start, 4 is "junction 4" and 5
    // is a new one.
    if (junction < m_original) {
        return "junction " + std::to_string(junction);
    }
    const Junction& j = m_graph[junction];
    return "the new junction at " + PointText(j.x, j.y);
}

// Not a plain query: a number out of range also refuses the whole edit.
bool CPlanner::Exists(int junction) {
    if (junction >= 0 && junction < static_cast<int>(m_graph.size())) {
        return true;
    }
    Refuse("junction " + std::to_string(junction) + " does not exist");
    return false;
}

bool CPlanner::CheckPlace(MapPoint at, int except) {
    // Widened before std::abs, because the lowest int has no positive counterpart in int.
    if (std::abs(int64_t{at.x}) > kCoordinateLimit || std::abs(int64_t{at.y}) > kCoordinateLimit) {
        Refuse(PointText(at.x, at.y) + " is beyond the map's reach (-" +
               std::to_string(kCoordinateLimit) + " to " + std::to_string(kCoordinateLimit) +
               " pixels)");
        return false;
    }
    // No two junctions may share a point. `except` lets a moved junction stay where it is; Insert
    // passes -1, which matches none.
    for (int j = 0; j < static_cast<int>(m_graph.size()); ++j) {
        if (j != except && m_graph[j].x == at.x && m_graph[j].y == at.y) {
            Refuse(Name(j) + " already stands at " + PointText(at.x, at.y));
            return false;
        }
    }
    return true;
}

// The rules a road must keep, in the order a user can best act on them.
bool CPlanner::CheckRoad(int a, int b) {
    // Both numbers must be valid and different; Link sees to that before it calls.
    const Junction& ja = m_graph[a];
    const Junction& jb = m_graph[b];
    const std::string road = "the road from " + Name(a) + " to " + Name(b);
    const int64_t dx = int64_t{jb.x} - ja.x;
    const int64_t dy = int64_t{jb.y} - ja.y;
    // This test goes first because the slot below is chosen by the signs of dx and dy, which need
    // both to be nonzero.
    if (dx == 0 || dy == 0) {
        const int there = HeadingOfDelta(static_cast<int>(dx), static_cast<int>(dy));
        const int back = HeadingOfDelta(static_cast<int>(-dx), static_cast<int>(-dy));
        Refuse(road + " runs exactly along the screen's " + (dx == 0 ? "vertical" : "horizontal") +
               " axis, where its two directions (" + kHeadingNames[there] + " and " +
               kHeadingNames[back] + ") are not opposite headings: move an end a pixel aside");
        return false;
    }
    const int length = EdgeLength(dx, dy);
    if (length < kMinRoadPixels) {
        Refuse(road + " would be " + std::to_string(length) + " pixels long, shorter than the " +
               std::to_string(kMinRoadPixels) +
               " a car needs to stop before the junction: it enters a road " +
               std::to_string(kNewEdgeDistance) +
               " pixels past the junction it leaves and holds the one ahead from " +
               std::to_string(kApproachZone) +
               " pixels before its centre, with at least one step (" + std::to_string(kCarStep) +
               " pixels) between");
        return false;
    }
    // The heading depends only on the quadrant, so signs are enough: dx = 300, dy = -40 is asked
    // as (1, -1). The far end uses the opposite slot.
    const int slot = HeadingOfDelta(dx > 0 ? 1 : -1, dy > 0 ? 1 : -1);
    const int ends[2] = {a, b};
    const int slots[2] = {slot, OppositeHeading(slot)};
    const char* endNames[2] = {"its start", "its end"};
    for (int e = 0; e < 2; ++e) {
        const int taken = m_graph[ends[e]].next[slots[e]];
        // Tested before the general case, so that a repeated road is reported as such and not as a
        // slot conflict.
        if (taken == ends[1 - e]) {
            Refuse(Name(a) + " and " + Name(b) + " are already joined by a road");
            return false;
        }
        if (taken != -1) {
            Refuse(road + " would take the " + kHeadingNames[slots[e]] + " slot of " +
                   Name(ends[e]) + " (" + endNames[e] + "), which the road to " + Name(taken) +
                   " holds: a junction has one road per heading");
            return false;
        }
    }
    return true;
}

// The graph and the step list change together, so replaying m_steps on the original junctions
// leads to m_graph.
void CPlanner::Add(const EditStep& step) {
    // The planner checked the step, so it fits.
    ApplyStep(m_graph, step);
    m_steps.push_back(step);
}

// The step of a road between a and b, with both ends' places as they stand.
EditStep CPlanner::RoadStep(EditStep::Kind kind, int a, int b) const {
    EditStep step;
    step.kind = kind;
    step.junction = a;
    step.other = b;
    // In a road step x, y is the place of a and fromX, fromY that of b; in a Move step they are
    // the new place and the old one.
    step.x = m_graph[a].x;
    step.y = m_graph[a].y;
    step.fromX = m_graph[b].x;
    step.fromY = m_graph[b].y;
    return step;
}

int CPlanner::Insert(MapPoint at) {
    if (Refused() || !CheckPlace(at, -1)) {
        return -1;
    }
    EditStep step;
    step.kind = EditStep::Kind::InsertJunction;
    // The number is read before Add makes the graph longer, so it is the index of the appended
    // junction.
    step.junction = static_cast<int>(m_graph.size());
    step.x = at.x;
    step.y = at.y;
    Add(step);
    return step.junction;
}

// Roads are not looked at here; the caller unlinks them first.
void CPlanner::Erase(int junction) {
    if (Refused() || !Exists(junction)) {
        return;
    }
    const Junction& j = m_graph[junction];
    EditStep step;
    step.kind = EditStep::Kind::EraseJunction;
    step.junction = junction;
    // Place and phase are copied while the junction is still in the graph, so the step itself
    // holds what is erased.
    step.x = j.x;
    step.y = j.y;
    step.phase = j.phase;
    Add(step);
}

// Checks the new place but not the roads. The caller unlinks them before and links them again
// after, and Link then tests each from the new place.
void CPlanner::Move(int junction, MapPoint to) {
    if (Refused() || !Exists(junction) || !CheckPlace(to, junction)) {
        return;
    }
    EditStep step;
    step.kind = EditStep::Kind::Move;
    step.junction = junction;
    step.fromX = m_graph[junction].x;
    step.fromY = m_graph[junction].y;
    step.x = to.x;
    step.y = to.y;
    Add(step);
}

void CPlanner::Link(int a, int b) {
    // The refusal test also stops the -1 of a failed Insert from reaching the graph.
    if (Refused() || !Exists(a) || !Exists(b)) {
        return;
    }
    if (a == b) {
        Refuse("a road needs two junctions, not " + Name(a) + " twice");
        return;
    }
    if (!CheckRoad(a, b)) {
        return;
    }
    Add(RoadStep(EditStep::Kind::Link, a, b));
}

void CPlanner::Unlink(int a, int b) {
    if (Refused() || !Exists(a) || !Exists(b)) {
        return;
    }
    // Looking at a's arms is enough, since roads are two-way.
    const std::array<int32_t, 4>& next = m_graph[a].next;
    if (std::find(next.begin(), next.end(), b) == next.end()) {
        Refuse("there is no road between " + Name(a) + " and " + Name(b));
        return;
    }
    Add(RoadStep(EditStep::Kind::Unlink, a, b));
}

// Moves the steps out, so it is called once, last. After a refusal the steps gathered so far and
// the description are dropped.
EditPlan CPlanner::Finish(std::string description) {
    EditPlan plan;
    if (Refused()) {
        plan.refusal = m_refusal;
    } else {
        plan.command =
            std::make_unique<CRoadEditCommand>(std::move(m_steps), std::move(description));
    }
    return plan;
}

} // namespace velmora::edit
