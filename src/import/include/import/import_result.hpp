#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "import/import_report.hpp"
#include "sim/junction.hpp"

namespace velmora::osm {

// A point on the map picture, in pixels (x to the right, y downwards).
struct MapPoint {
    double x = 0;
    double y = 0;
    bool operator==(const MapPoint&) const = default;
};

// A road of the world with the street's own shape between its two junctions,
// for painting: the cars drive the straight line, the painter draws the street.
struct RoadShape {
    int from = 0; // junction numbers
    int to = 0;
    std::vector<MapPoint> points; // from the centre of `from` to the centre of `to`
    std::string highway;          // the street's class, for its width
    int64_t way = 0;              // the OpenStreetMap way it comes from
};

struct Ring {
    std::vector<MapPoint> points; // closed: the last point repeats the first
    bool outer = true;
};

struct Building {
    std::vector<Ring> rings;
    double heightMetres = 0; // from height=*, else 3 m per level; 0 when unknown
    int levels = 0;          // building:levels, 0 when unknown
    int64_t osmId = 0;       // of its closed way or multipolygon relation
    bool fromWay = true;
};

enum class GroundKind { Water, Park, Wood, Field };

struct GroundArea {
    GroundKind kind = GroundKind::Park;
    std::vector<Ring> rings;
};

// What the painter draws besides the streets, in map pixels.
struct MapFeatures {
    std::vector<Building> buildings;
    std::vector<GroundArea> grounds;
};

// A junction at which OpenStreetMap marks traffic signals, and the nodes that
// carry the mark.
struct SignalSite {
    int junction = 0;
    std::vector<int64_t> nodes;
};

// An imported city: a road graph that the loader accepts as it is, the map's
// size, what the painter needs, the signals and the report.
struct ImportResult {
    std::vector<Junction> junctions; // kinds derived, in road-graph file order
    std::vector<std::string> labels; // one per junction, without spaces
    std::vector<RoadShape> roads;
    MapFeatures features;
    std::vector<SignalSite> signalSites;
    int mapWidth = 0;
    int mapHeight = 0;
    ImportReport report;
};

} // namespace velmora::osm
