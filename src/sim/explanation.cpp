#include "sim/explanation.hpp"

#include <algorithm>
#include <compare>

#include "sim/car_status.hpp"
#include "sim/directions.hpp"
#include "sim/road_rules.hpp"
#include "sim/world.hpp"

namespace velmora {
namespace {

bool AtStopLine(const CCar& car) {
    return car.EdgeLength() - car.m_distance <= kStopLine;
}

// Whether `other` holds `junction`, having arrived on `heading`, to go on in a
// way that makes a left-turner from the opposite heading wait.
bool HoldsAgainstLeftTurn(const CCar& other, int junction, int heading) {
    return other.HoldsJunction() && other.m_heldJunction == junction &&
           other.m_heldHeading == heading &&
           (other.m_turn == TurnDirection::Straight || other.m_turn == TurnDirection::Right);
}

// The reason of a car standing at its stop line, by the order in which its
// inputs would hold it back: the light first, then oncoming traffic.
Reason AtJunctionReason(const CWorld& world, const CCar& car) {
    const int junction = car.m_heldJunction;
    if (junction >= 0 && junction < static_cast<int>(world.m_junctions.size())) {
        const Junction& held = world.m_junctions[junction];
        if (!IsGreen(held, car.Heading())) {
            return Reason::kRedLight;
        }
        if (!IsJunctionFree(held, car.Heading(), car.m_turn)) {
            return Reason::kYielding;
        }
    }
    return car.m_turn == TurnDirection::Back ? Reason::kDeadEnd : Reason::kReady;
}

int YieldKey(int junction, int heading) {
    return 4 * junction + heading;
}

// Where a car stands, as the search for the car ahead compares it.
struct Spot {
    int32_t from;
    int32_t to;
    int32_t distance;
    int32_t car;
    auto operator<=>(const Spot&) const = default;
    bool SameEdge(const Spot& other) const { return from == other.from && to == other.to; }
};

// The blocker of every car waiting behind another, as NearestCarAhead finds
// it, from one sort of the fleet by edge, distance and number instead of a
// scan of the fleet per waiting car: the lowest-numbered car at the next
// distance above a car's own on its edge blocks it if it stands nearer than
// the gap.
void FindCarsAhead(const CWorld& world, std::vector<Explanation>& out) {
    std::vector<Spot> spots;
    spots.reserve(world.m_cars.size());
    for (int i = 0; i < world.m_cars.size(); ++i) {
        const CCar& car = world.m_cars[i];
        spots.push_back({car.m_from, car.m_to, car.m_distance, i});
    }
    std::sort(spots.begin(), spots.end());
    // `run` starts the cars at one distance; `next` the cars just beyond them.
    for (std::size_t run = 0, next = 0; run < spots.size(); run = next) {
        const Spot& first = spots[run];
        next = run + 1;
        while (next < spots.size() && spots[next].SameEdge(first) &&
               spots[next].distance == first.distance) {
            ++next;
        }
        if (next == spots.size() || !spots[next].SameEdge(first) ||
            spots[next].distance - first.distance >= kCarGap) {
            continue;
        }
        for (std::size_t k = run; k < next; ++k) {
            Explanation& explanation = out[spots[k].car];
            if (explanation.reason == Reason::kCarAhead) {
                explanation.blocker = spots[next].car;
            }
        }
    }
}

// The blocker of every yielding car: the lowest-numbered car holding its
// junction from the opposite heading against left-turners, found in one pass.
void FindOncomingHolders(const CWorld& world, std::vector<Explanation>& out) {
    const int cars = world.m_cars.size();
    std::vector<int32_t> firstHolder(4 * world.m_junctions.size(), -1);
    for (int i = 0; i < cars; ++i) {
        const CCar& other = world.m_cars[i];
        const bool validHold = other.m_heldJunction >= 0 &&
                               other.m_heldJunction < static_cast<int>(world.m_junctions.size()) &&
                               other.m_heldHeading >= 0 && other.m_heldHeading < 4;
        if (validHold && HoldsAgainstLeftTurn(other, other.m_heldJunction, other.m_heldHeading)) {
            int32_t& first = firstHolder[YieldKey(other.m_heldJunction, other.m_heldHeading)];
            first = first == -1 ? i : first;
        }
    }
    for (int i = 0; i < cars; ++i) {
        if (out[i].reason == Reason::kYielding) {
            const CCar& car = world.m_cars[i];
            out[i].blocker =
                firstHolder[YieldKey(car.m_heldJunction, OppositeHeading(car.Heading()))];
        }
    }
}

} // namespace

// The blockers are left to the callers, which find them for one car or for
// the whole fleet in the way that suits each.
Reason ReasonOf(const CWorld& world, const CCar& car) {
    switch (car.m_state) {
    case CarState::Driving:
        return Reason::kDriving;
    case CarState::WaitingBehindCar:
    case CarState::WaitingBeforeJunction:
        return Reason::kCarAhead;
    case CarState::Approaching:
        return car.m_turn == TurnDirection::Back && AtStopLine(car) ? Reason::kDeadEnd
                                                                    : Reason::kApproaching;
    case CarState::AtStopLine:
        return AtJunctionReason(world, car);
    case CarState::TurningLeft:
    case CarState::TurningRight:
    case CarState::CrossingStraight:
        return Reason::kTurning;
    default:
        return Reason::kUnknown;
    }
}

const char* ReasonName(Reason reason) {
    // The table's names are literals, so they end in a NUL.
    return ReasonEntry(reason).name.data();
}

Explanation ExplainCar(const CWorld& world, int car) {
    const CCar& subject = world.m_cars[car];
    Explanation explanation{ReasonOf(world, subject), -1};
    if (explanation.reason == Reason::kCarAhead) {
        explanation.blocker = world.m_cars.NearestCarAhead(subject, kCarGap);
    } else if (explanation.reason == Reason::kYielding) {
        const int opposite = OppositeHeading(subject.Heading());
        for (int i = 0; i < world.m_cars.size(); ++i) {
            if (HoldsAgainstLeftTurn(world.m_cars[i], subject.m_heldJunction, opposite)) {
                explanation.blocker = i;
                break;
            }
        }
    }
    return explanation;
}

void ExplainAll(const CWorld& world, std::vector<Explanation>& out) {
    const int cars = world.m_cars.size();
    out.resize(cars);
    bool anyWaiting = false;
    bool anyYielding = false;
    for (int i = 0; i < cars; ++i) {
        out[i] = {ReasonOf(world, world.m_cars[i]), -1};
        anyWaiting = anyWaiting || out[i].reason == Reason::kCarAhead;
        anyYielding = anyYielding || out[i].reason == Reason::kYielding;
    }
    if (anyWaiting) {
        FindCarsAhead(world, out);
    }
    if (anyYielding) {
        FindOncomingHolders(world, out);
    }
}

} // namespace velmora
