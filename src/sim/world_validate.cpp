#include <array>
#include <string>

#include "sim/directions.hpp"
#include "sim/world.hpp"

namespace velmora {

namespace {

constexpr const char* kTurnNames[3] = {"straight on", "right", "left"};
constexpr const char* kHeadingNames[4] = {"North", "East", "South", "West"};

std::string CarName(int car) {
    return "car " + std::to_string(car);
}

// Where car `i` stands: empty when on an edge of the graph.
std::string CheckPosition(const CWorld& world, int i) {
    const CCar& car = world.m_cars[i];
    if (world.m_cars.EdgeOf(car.m_from, car.m_to) == world.m_cars.OffGraph()) {
        return CarName(i) + " stands on no road: from " + std::to_string(car.m_from) + " to " +
               std::to_string(car.m_to);
    }
    return {};
}

// Whether car `i` holds an existing junction from a real heading: empty if so.
std::string CheckHold(const CWorld& world, int i) {
    const CCar& car = world.m_cars[i];
    if (car.m_heldJunction < 0 ||
        car.m_heldJunction >= static_cast<int>(world.m_junctions.size())) {
        return CarName(i) + " holds junction " + std::to_string(car.m_heldJunction) +
               ", which does not exist";
    }
    if (car.m_heldHeading < 0 || car.m_heldHeading > 3) {
        return CarName(i) + " holds its junction from heading " + std::to_string(car.m_heldHeading);
    }
    return {};
}

} // namespace

std::string CWorld::Validate() const {
    for (int i = 0; i < m_cars.size(); ++i) {
        if (std::string problem = CheckPosition(*this, i); !problem.empty()) {
            return problem;
        }
    }
    if (std::string problem = m_cars.CheckIndex(); !problem.empty()) {
        return problem;
    }
    // Count again what the cars hold, on zeroed copies of the junctions.
    std::vector<Junction> held(m_junctions.size());
    for (int i = 0; i < m_cars.size(); ++i) {
        const CCar& car = m_cars[i];
        if (!car.HoldsJunction()) {
            continue;
        }
        if (std::string problem = CheckHold(*this, i); !problem.empty()) {
            return problem;
        }
        if (int32_t* counter =
                OccupancyCounter(held[car.m_heldJunction], car.m_turn, car.m_heldHeading)) {
            ++*counter;
        }
    }
    for (std::size_t j = 0; j < m_junctions.size(); ++j) {
        const Junction& junction = m_junctions[j];
        const std::array<const std::array<int32_t, 4>*, 3> counts = {
            &junction.straightCount, &junction.rightCount, &junction.leftCount};
        const std::array<const std::array<int32_t, 4>*, 3> expected = {
            &held[j].straightCount, &held[j].rightCount, &held[j].leftCount};
        for (int turn = 0; turn < 3; ++turn) {
            for (int h = 0; h < 4; ++h) {
                if ((*counts[turn])[h] != (*expected[turn])[h]) {
                    return "junction " + std::to_string(j) + " counts " +
                           std::to_string((*counts[turn])[h]) + " cars going " + kTurnNames[turn] +
                           " from heading " + kHeadingNames[h] + ", " +
                           std::to_string((*expected[turn])[h]) + " hold it that way";
                }
            }
        }
    }
    return {};
}

} // namespace velmora
