#pragma once

#include <QPointF>
#include <array>
#include <vector>

#include "paint/city_plan.hpp"

namespace velmora::paint {

// The roads as the painter sees them, in world coordinates (see CGround).
// Every road runs along a world axis, so a junction's arms point North (+v),
// East (+u), South (-v) and West (-u), indexed by Heading.
struct RoadNode {
    QPointF at;
    std::array<bool, 4> arms{};
    bool lit = false; // has a traffic light, so its approaches get stop lines
};

struct RoadEdge {
    int from = 0; // the West or South end, so that every road is drawn the same way round
    int to = 0;
};

struct RoadNetwork {
    std::vector<RoadNode> nodes;
    std::vector<RoadEdge> edges;

    // Distance from `world` to the nearest road centre line.
    double Clearance(QPointF world) const;
};

// Unit world vector of heading `h`.
QPointF HeadingVector(int h);

RoadNetwork NetworkOf(const CityPlan& plan);

// A junction of `kind` at world (0, 0) with a full grid step of every arm it
// has: exactly what the map shows around each junction of that kind.
RoadNetwork NeighbourhoodOf(int kind);

} // namespace velmora::paint
