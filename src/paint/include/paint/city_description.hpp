#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::paint {

// A city as the painter takes it, in plain data that an importer or an editor
// fills: where the junctions stand, which of them the roads join, and, when
// known, the real buildings and the kinds of ground. Everything lies on the
// map picture, in pixels: x to the right, y downwards.

struct MapPointF {
    double x = 0;
    double y = 0;
};

// A junction centre, in whole pixels as the road-graph file stores it. Whether
// it has a traffic light is not given: the loader derives that from its arms
// (a crossing or a T has one), and the painter follows the loader.
struct CityJunction {
    int x = 0;
    int y = 0;
    // The first field of its line in the road-graph file (no spaces or line
    // breaks); empty gives the junction's number.
    std::string label;
};

// A two-way road between junctions `a` and `b` (their indices). It fills
// the neighbour slot of the heading it runs in at each end, so at most one
// road may leave a junction in each heading, and none may run exactly along
// a screen axis (its two directions would not be opposite headings).
//
// `via`, when given, is the street's own course between the two junction
// centres (in order from `a` towards `b`): the map draws the road along it,
// while the cars keep to the straight line between the junctions.
struct CityRoad {
    int a = 0;
    int b = 0;
    std::vector<MapPointF> via = {};
};

// A building's outline on the ground (three corners or more, in either
// turning sense) and its height: `levels` storeys or `metres`, whichever is
// given (levels first); neither gives kDefaultLevels.
struct BuildingFootprint {
    static constexpr double kDefaultLevels = 2;
    static constexpr double kMetresPerLevel = 3;

    std::vector<MapPointF> outline;
    double levels = 0;
    double metres = 0;
};

enum class GroundKind { Water, Park, Wood, Field };

// A piece of ground of one kind, under the roads and the buildings, with
// the holes in it (an island in a lake, a clearing in a wood) left as they
// were.
struct GroundArea {
    GroundKind kind = GroundKind::Park;
    std::vector<MapPointF> outline;
    std::vector<std::vector<MapPointF>> holes = {};
};

struct CityDescription {
    // Road-graph file order: junction i is line i + 2 of Roads.txt.
    std::vector<CityJunction> junctions;
    std::vector<CityRoad> roads;
    // When any are given they are the city's buildings, drawn as blocks of
    // their height; without them the painter builds its own in the blocks
    // that the roads leave.
    std::vector<BuildingFootprint> buildings;
    std::vector<GroundArea> areas;
    // The map picture's size; 0 fits it to the junctions with kMargin to
    // spare beyond the right-most and lowest.
    int mapWidth = 0;
    int mapHeight = 0;
    static constexpr int kMargin = 120;
    // The map's scale, which turns the buildings' heights into pixels. The
    // generated city's storeys stand about six pixels tall.
    double pixelsPerMetre = 2;
    // Varies the generated buildings, trees and ground, never the roads.
    uint64_t seed = 1;
};

} // namespace velmora::paint
