#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "edit/edit_command.hpp"
#include "sim/junction.hpp"

namespace velmora::edit {

// A point on the map picture, in pixels: x to the right, y downwards.
struct MapPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const MapPoint&, const MapPoint&) = default;
};

// One end of a road to draw: an existing junction, or (junction -1) a new
// junction at `at`. A new junction on an existing road (between `roadA` and
// `roadB`, both set) joins it: it splits that road at the road's point
// nearest to `at`.
struct RoadEnd {
    int junction = -1;
    MapPoint at;
    int roadA = -1;
    int roadB = -1;
};

// The edits a user makes to the road graph, in plain values. Junctions are
// named by their numbers in the graph the edit is planned against.
// A junction on a road (within kHitRadius of it, away from its ends) splits
// it there, as SplitRoad does; elsewhere it stands alone.
struct AddJunction {
    MapPoint at;
};
// A two-way road; where it crosses other roads, junctions are made at the
// crossings and the crossed roads are split there.
struct AddRoad {
    RoadEnd from;
    RoadEnd to;
};
// The junction goes to `to`; its roads follow.
struct MoveJunction {
    int junction = 0;
    MapPoint to;
};
// The junction and every road it has.
struct DeleteJunction {
    int junction = 0;
};
struct DeleteRoad {
    int a = 0;
    int b = 0;
};
// A new junction on the road between `a` and `b`, at the road's point
// nearest to `at`.
struct SplitRoad {
    int a = 0;
    int b = 0;
    MapPoint at;
};
using RoadEdit =
    std::variant<AddJunction, AddRoad, MoveJunction, DeleteJunction, DeleteRoad, SplitRoad>;

// An edit planned against one road graph: the command that makes it, or,
// when the graph's rules refuse it, why (a sentence for the user, naming the
// junction, the heading slot and the end, the length, ...).
struct EditPlan {
    std::unique_ptr<CRoadEditCommand> command; // null when refused
    std::string refusal;                       // empty when allowed
};

// Plans `edit` against `junctions`. Every road the edit leaves must keep the
// graph's rules: at most one road per heading at each junction, no road
// exactly along a screen axis (its two directions would not be opposite
// headings), none shorter than kMinRoadPixels, coordinates within the
// loader's limit, junctions that exist. Roads are always two-way.
EditPlan Plan(const std::vector<Junction>& junctions, const RoadEdit& edit);

// Why `edit` is refused on `junctions`, empty when it is allowed: what a tool
// shows while the user drags.
std::string Check(const std::vector<Junction>& junctions, const RoadEdit& edit);

} // namespace velmora::edit
