#pragma once

#include <array>
#include <string>
#include <vector>

#include "sim/grid_city.hpp"
#include "sim/junction.hpp"
#include "sim/world.hpp"

namespace velmora {

// Builders for small road graphs held in memory.

inline int AddJunction(CWorld& world, int x, int y,
                       std::array<int32_t, 4> next = {-1, -1, -1, -1}) {
    Junction j;
    j.x = x;
    j.y = y;
    j.next = next;
    j.kind = DeriveJunctionKind(next);
    world.m_junctions.push_back(j);
    return static_cast<int>(world.m_junctions.size()) - 1;
}

// A four-way junction 0 at (300, 300) with a neighbour in every heading:
// 1 North, 2 East, 3 South, 4 West, each linked back to it.
inline void BuildCross(CWorld& world) {
    AddJunction(world, 300, 300, {1, 2, 3, 4});
    AddJunction(world, 390, 150, {-1, -1, 0, -1});
    AddJunction(world, 500, 360, {-1, -1, -1, 0});
    AddJunction(world, 210, 450, {0, -1, -1, -1});
    AddJunction(world, 100, 240, {-1, 0, -1, -1});
}

// A grid city of `columns` x `rows` junctions, without cars.
inline void BuildGrid(CWorld& world, int columns, int rows) {
    world.m_junctions = GridCity{columns, rows}.Build();
}

// Junctions that no road links; enough for the traffic-light schedule.
inline void BuildIsolated(CWorld& world, int count) {
    for (int i = 0; i < count; ++i) {
        AddJunction(world, 100 * i, 0);
        world.m_junctions.back().kind = 0;
    }
}

// Places a new car on the edge from `from` to `to` at `distance`.
inline CCar& AddCarOnEdge(CWorld& world, int from, int to, int distance, int state = 0) {
    CCar car;
    car.m_dx = 3;
    car.m_from = from;
    car.m_to = to;
    car.m_distance = distance;
    car.m_state = state;
    world.m_cars.Append(car);
    return world.m_cars[world.m_cars.size() - 1];
}

// The lines of a log text, without their "\r\n".
inline std::vector<std::string> LogLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// Just the names ("x0", "z5"...) of the input and action lines of a log.
inline std::vector<std::string> Trace(const std::string& text) {
    std::vector<std::string> names;
    for (const std::string& line : LogLines(text)) {
        const std::size_t first = line.find_first_not_of(' ');
        if (first == 4 || first == 8) {
            names.push_back(line.substr(first, 2));
        }
    }
    return names;
}

} // namespace velmora
