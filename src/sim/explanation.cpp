#include "sim/explanation.hpp"

#include "sim/directions.hpp"
#include "sim/road_rules.hpp"
#include "sim/world.hpp"

namespace velmora {
namespace {

constexpr const char* kReasonNames[kReasonCount] = {
    "driving",  "car-ahead", "approaching", "dead-end", "red-light",
    "yielding", "ready",     "turning",     "unknown",
};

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

// The reason, with the blocker of a car waiting behind another; the blocker of
// a yielding car is left to the caller, which may know it more cheaply.
Explanation ExplainOwnState(const CWorld& world, const CCar& car) {
    switch (car.m_state) {
    case 0:
        return {Reason::kDriving, -1};
    case 1:
    case 3:
        return {Reason::kCarAhead, world.m_cars.NearestCarAhead(car, kCarGap)};
    case 2:
        return {car.m_turn == TurnDirection::Back && AtStopLine(car) ? Reason::kDeadEnd
                                                                     : Reason::kApproaching,
                -1};
    case 4:
        return {AtJunctionReason(world, car), -1};
    case 5:
    case 6:
    case 7:
        return {Reason::kTurning, -1};
    default:
        return {Reason::kUnknown, -1};
    }
}

int YieldKey(int junction, int heading) {
    return 4 * junction + heading;
}

} // namespace

const char* ReasonName(Reason reason) {
    return kReasonNames[static_cast<int>(reason)];
}

Explanation ExplainCar(const CWorld& world, int car) {
    const CCar& subject = world.m_cars[car];
    Explanation explanation = ExplainOwnState(world, subject);
    if (explanation.reason == Reason::kYielding) {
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
    bool anyYielding = false;
    for (int i = 0; i < cars; ++i) {
        out[i] = ExplainOwnState(world, world.m_cars[i]);
        anyYielding = anyYielding || out[i].reason == Reason::kYielding;
    }
    if (!anyYielding) {
        return;
    }
    // The lowest-numbered car holding each junction from each heading against
    // left-turners, found in one pass.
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

} // namespace velmora
