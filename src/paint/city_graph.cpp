/*
 * Converts between a city description, which lists junctions and roads, and the road graph, where
 * each junction holds its neighbours by heading. RoadGraphOf checks the description while it
 * builds the graph and throws std::invalid_argument at the first thing the graph cannot hold.
 * RoadGraphText writes a graph as text for the loader, and DescribeRoadGraph goes back from graph
 * to description. Throughout, -1 in a heading's slot means that no road leaves that way.
 */
#include "paint/city_graph.hpp"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "load/road_graph_check.hpp"
#include "sim/directions.hpp"

namespace velmora::paint {

namespace {

// Indexed by the heading that HeadingOfDelta returns, so the order must match the Heading values.
constexpr const char* kHeadingNames[4] = {"North", "East", "South", "West"};

// Marked as not returning, so the checks can go on below a call as if the bad case were gone.
[[noreturn]] void Refuse(const std::string& what) {
    throw std::invalid_argument(what);
}

std::string PointText(const Junction& j) {
    return "(" + std::to_string(j.x) + ", " + std::to_string(j.y) + ")";
}

void CheckJunction(const CityJunction& junction, std::size_t j) {
    const std::string name = "junction " + std::to_string(j);
    // Widened to 64 bits first: the absolute value of the smallest int does not fit into an int.
    if (std::abs(int64_t{junction.x}) > kCoordinateLimit ||
        std::abs(int64_t{junction.y}) > kCoordinateLimit) {
        Refuse(name + " at (" + std::to_string(junction.x) + ", " + std::to_string(junction.y) +
               ") lies beyond the loader's limit of " + std::to_string(kCoordinateLimit) +
               " pixels");
    }
    // An empty label passes, as RoadGraphText writes the junction's index in its place.
    if (junction.label.find_first_of(" \t\r\n") != std::string::npos) {
        Refuse(name + "'s label \"" + junction.label +
               "\" holds a space or a line break, which would split its line");
    }
}

// Puts road `r` into the slot of its heading at `from`.
void Link(std::vector<Junction>& junctions, std::size_t r, int from, int to) {
    // Both indices must have passed CheckRoad. One call fills one end, so a road takes two calls
    // with the ends swapped.
    Junction& at = junctions[from];
    const Junction& other = junctions[to];
    const int heading = HeadingOfDelta(other.x - at.x, other.y - at.y);
    // This also refuses a second road between the same two junctions, since it has the same
    // heading as the first.
    if (at.next[heading] != -1) {
        Refuse("road " + std::to_string(r) + " from junction " + std::to_string(from) +
               " to junction " + std::to_string(to) + " leaves to the " + kHeadingNames[heading] +
               ", where junction " + std::to_string(from) + " already has a road (to junction " +
               std::to_string(at.next[heading]) + "): one road per heading");
    }
    at.next[heading] = to;
}

void CheckRoad(const std::vector<Junction>& junctions, const CityRoad& road, std::size_t r) {
    const std::string name = "road " + std::to_string(r);
    for (int end : {road.a, road.b}) {
        // The negative case is tested before the cast, which would turn it into a huge index. This
        // check must come before the junctions are looked up below.
        if (end < 0 || static_cast<std::size_t>(end) >= junctions.size()) {
            Refuse(name + " ends at junction " + std::to_string(end) + ", which does not exist (" +
                   std::to_string(junctions.size()) + " junctions)");
        }
    }
    const std::string ends = name + " from junction " + std::to_string(road.a) + " to junction " +
                             std::to_string(road.b);
    if (road.a == road.b) {
        Refuse(name + " joins junction " + std::to_string(road.a) + " to itself");
    }
    const Junction& a = junctions[road.a];
    const Junction& b = junctions[road.b];
    if (a.x == b.x && a.y == b.y) {
        Refuse(ends + ": both lie at " + PointText(a));
    }
    // Both being equal was refused above, so exactly one coordinate matches here.
    // DescribeRoadGraph relies on the opposite headings that this protects.
    if (a.x == b.x || a.y == b.y) {
        Refuse(ends + " runs exactly along a screen axis, where its two directions would not "
                      "be opposite headings");
    }
    for (const MapPointF& p : road.via) {
        // Written as a negated "within the limit" so that a NaN, for which each comparison is
        // false, is refused as well.
        if (!(std::abs(p.x) <= kCoordinateLimit && std::abs(p.y) <= kCoordinateLimit)) {
            Refuse(ends + " passes a point beyond the loader's limit of " +
                   std::to_string(kCoordinateLimit) + " pixels");
        }
    }
}

} // namespace

// Works in three passes. All positions are set before the first road, because a heading needs both
// ends, and the kinds come last, because they depend on the finished slots.
std::vector<Junction> RoadGraphOf(const CityDescription& city) {
    if (city.junctions.empty()) {
        Refuse("a city needs at least one junction");
    }
    std::vector<Junction> junctions(city.junctions.size());
    for (std::size_t j = 0; j < junctions.size(); ++j) {
        CheckJunction(city.junctions[j], j);
        junctions[j].x = city.junctions[j].x;
        junctions[j].y = city.junctions[j].y;
    }
    for (std::size_t r = 0; r < city.roads.size(); ++r) {
        const CityRoad& road = city.roads[r];
        CheckRoad(junctions, road, r);
        Link(junctions, r, road.a, road.b);
        Link(junctions, r, road.b, road.a);
    }
    for (Junction& junction : junctions) {
        junction.kind = DeriveJunctionKind(junction.next);
    }
    return junctions;
}

std::string RoadGraphText(const CityDescription& city, const std::vector<Junction>& junctions) {
    std::string text = std::to_string(junctions.size()) + "\n";
    for (std::size_t j = 0; j < junctions.size(); ++j) {
        const Junction& junction = junctions[j];
        // The two choices differ in type, so the result is a temporary string, which the reference
        // keeps alive until the end of the loop's body.
        const std::string& label = j < city.junctions.size() ? city.junctions[j].label : "";
        text += (label.empty() ? std::to_string(j) : label) + " " + std::to_string(junction.x) +
                " " + std::to_string(junction.y);
        // Slots go out in the order North, East, South, West. Junction 0 without a label at (100,
        // 200), with just a road East to junction 1, gives "0 100 200 # 1 # #".
        for (int n : junction.next) {
            text += " " + (n == -1 ? std::string("#") : std::to_string(n));
        }
        text += "\n";
    }
    return text;
}

// The graph holds neither labels nor the points a road passes on its way, so a description that
// goes through the graph and back loses both.
CityDescription DescribeRoadGraph(const std::vector<Junction>& junctions) {
    CityDescription city;
    city.junctions.reserve(junctions.size());
    for (const Junction& junction : junctions) {
        city.junctions.push_back({junction.x, junction.y, {}});
    }
    for (std::size_t j = 0; j < junctions.size(); ++j) {
        // Each road once, from the end that sees it to the North or East.
        for (int h : {Heading::North, Heading::East}) {
            // A road sits in the slots of both its ends under opposite headings, so of the two
            // ends one sees it to the North or East and the other does not.
            if (junctions[j].next[h] != -1) {
                city.roads.push_back({static_cast<int>(j), junctions[j].next[h]});
            }
        }
    }
    return city;
}

// Derives the kind from the slots instead of reading the stored one, so it also answers for a
// junction whose kind has not been set.
bool HasTrafficLight(const Junction& junction) {
    return DeriveJunctionKind(junction.next) != -1;
}

} // namespace velmora::paint
