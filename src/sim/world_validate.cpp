#include <array>
#include <string>

#include "sim/car_status.hpp"
#include "sim/directions.hpp"
#include "sim/world.hpp"

namespace velmora {

namespace {

constexpr const char* kTurnNames[3] = {"straight on", "right", "left"};
constexpr const char* kHeadingNames[4] = {"North", "East", "South", "West"};

std::string CarName(int car) {
    return "car " + std::to_string(car);
}

// "car 3 (turning-left)": the car and the state that its fields must fit.
std::string CarInState(const CWorld& world, int i) {
    return CarName(i) + " (" + std::string(kStateTable[world.m_cars[i].m_state].name) + ")";
}

std::string HeadingText(int heading) {
    return std::to_string(heading) + " (" + kHeadingNames[heading] + ")";
}

std::string TurnText(int turn) {
    return turn == TurnDirection::Back ? "-1 (back)"
                                       : std::to_string(turn) + " (" + kTurnNames[turn] + ")";
}

// Controllers only for junctions that exist and have a light, each with
// settings it can run.
std::string CheckSignals(const CWorld& world) {
    const std::vector<SignalController>& controllers = world.Signals().List();
    if (controllers.size() > world.m_junctions.size()) {
        return "there are controllers for " + std::to_string(controllers.size()) +
               " junctions, but only " + std::to_string(world.m_junctions.size()) + " junctions";
    }
    for (std::size_t j = 0; j < controllers.size(); ++j) {
        const SignalKind kind = controllers[j].settings.kind;
        if (world.m_junctions[j].kind == -1 && kind != SignalKind::kCycle) {
            return "junction " + std::to_string(j) + " has no traffic light but the " +
                   std::string(SignalKindName(kind)) + " controller";
        }
        if (const std::string fault = SignalSettingsFault(controllers[j].settings);
            !fault.empty()) {
            return "the controller of junction " + std::to_string(j) + ": " + fault;
        }
    }
    return {};
}

std::string CheckCounters(const CWorld& world) {
    if (world.StepNumber() < 0 || world.StepNumber() > CWorld::kLastStep) {
        return "step " + std::to_string(world.StepNumber()) + " is outside 0.." +
               std::to_string(CWorld::kLastStep);
    }
    if (world.LightCounter() < 0 || world.LightCounter() >= CWorld::kLightInterval) {
        return "the light counter " + std::to_string(world.LightCounter()) + " is outside 0.." +
               std::to_string(CWorld::kLightInterval - 1);
    }
    for (std::size_t j = 0; j < world.m_junctions.size(); ++j) {
        const int phase = world.m_junctions[j].phase;
        const bool dark = world.Signals().KindAt(static_cast<int>(j)) == SignalKind::kNone;
        if (dark && phase != kDarkPhase) {
            return "junction " + std::to_string(j) + " has no light but shows phase " +
                   std::to_string(phase);
        }
        if (!dark && (phase < 0 || phase > 3)) {
            return "junction " + std::to_string(j) + " has phase " + std::to_string(phase) +
                   ", outside 0..3";
        }
    }
    return CheckSignals(world);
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

// Whether each of car `i`'s codes is one that the automaton knows.
std::string CheckCodes(const CWorld& world, int i) {
    const CCar& car = world.m_cars[i];
    if (car.m_state < 0 || car.m_state >= CarState::Count) {
        return CarName(i) + " is in state " + std::to_string(car.m_state) +
               ", which the automaton does not know";
    }
    if (car.m_turn < TurnDirection::Back || car.m_turn > TurnDirection::Left) {
        return CarName(i) + " has turn " + std::to_string(car.m_turn) + ", none of -1..2";
    }
    const bool holds = car.HoldsJunction();
    // A car in states 0 and 1 keeps the last junction it held, or -1.
    const int lowest = holds ? 0 : -1;
    if (car.m_heldJunction < lowest ||
        car.m_heldJunction >= static_cast<int>(world.m_junctions.size())) {
        return CarName(i) + (holds ? " holds junction " : " held junction ") +
               std::to_string(car.m_heldJunction) + ", which does not exist";
    }
    if (car.m_heldHeading < lowest || car.m_heldHeading > 3) {
        return CarName(i) + (holds ? " holds its junction" : " held its last junction") +
               " from heading " + std::to_string(car.m_heldHeading);
    }
    return {};
}

// States 0 and 1 hold nothing. The fields keep the last junction that the car
// held and the heading it came from, both set by z4 and left by z6, or -1
// before its first; its turn was one it crossed with.
std::string CheckFreeCar(const CWorld& world, int i) {
    const CCar& car = world.m_cars[i];
    if ((car.m_heldJunction == -1) != (car.m_heldHeading == -1)) {
        return CarInState(world, i) + " has heldJunction " + std::to_string(car.m_heldJunction) +
               " and heldHeading " + std::to_string(car.m_heldHeading) +
               ": a car that has held a junction has both, one that has not neither";
    }
    if (car.m_turn == TurnDirection::Back) {
        return CarInState(world, i) + " has turn " + TurnText(car.m_turn) +
               ": only a car before a dead end turns back, and it never leaves it";
    }
    return {};
}

// Whether the junction a car drives up to offers it no road but the one back.
bool IsDeadEnd(const Junction& ahead, int from) {
    for (int n : ahead.next) {
        if (n != -1 && n != from) {
            return false;
        }
    }
    return true;
}

// States 2 to 4 hold the junction ahead (z4), from the heading they drive up
// on, with a turn onto a road of that junction, or back at a dead end.
std::string CheckApproachingCar(const CWorld& world, int i) {
    const CCar& car = world.m_cars[i];
    if (car.m_heldJunction != car.m_to) {
        return CarInState(world, i) + " has heldJunction " + std::to_string(car.m_heldJunction) +
               ", not junction " + std::to_string(car.m_to) + " that it drives up to";
    }
    const int heading = car.Heading();
    if (car.m_heldHeading != heading) {
        return CarInState(world, i) + " has heldHeading " + HeadingText(car.m_heldHeading) +
               ", not " + HeadingText(heading) + " that it drives up on";
    }
    const Junction& ahead = world.m_junctions[car.m_to];
    if (car.m_turn == TurnDirection::Back) {
        if (!IsDeadEnd(ahead, car.m_from)) {
            return CarInState(world, i) + " has turn " + TurnText(car.m_turn) + ", but junction " +
                   std::to_string(car.m_to) + " is no dead end";
        }
        return {};
    }
    if (ahead.next[HeadingAfterTurn(heading, car.m_turn)] == -1) {
        return CarInState(world, i) + " has turn " + TurnText(car.m_turn) +
               ", which leads to no road from junction " + std::to_string(car.m_to);
    }
    return {};
}

// States 5 to 7 cross the junction they hold (z5 moved them onto the road
// beyond it) with the turn that the state names, from the heading they came
// on, for at most the steps that the turn takes.
std::string CheckCrossingCar(const CWorld& world, int i) {
    const CCar& car = world.m_cars[i];
    const int turn = TurnOfCrossingState(car.m_state);
    if (car.m_turn != turn) {
        return CarInState(world, i) + " has turn " + TurnText(car.m_turn) + ", not " +
               TurnText(turn) + " that its state makes";
    }
    if (car.m_heldJunction != car.m_from) {
        return CarInState(world, i) + " has heldJunction " + std::to_string(car.m_heldJunction) +
               ", not junction " + std::to_string(car.m_from) + " that it crosses";
    }
    if (HeadingAfterTurn(car.m_heldHeading, turn) != car.Heading()) {
        return CarInState(world, i) + " has heldHeading " + HeadingText(car.m_heldHeading) +
               ": turning " + kTurnNames[turn] + " from it leads " +
               kHeadingNames[HeadingAfterTurn(car.m_heldHeading, turn)] +
               ", not onto its road, heading " + HeadingText(car.Heading());
    }
    if (car.m_turnSteps < 0 || car.m_turnSteps > CrossingSteps(car.m_state)) {
        return CarInState(world, i) + " has turnSteps " + std::to_string(car.m_turnSteps) +
               ", outside 0.." + std::to_string(CrossingSteps(car.m_state));
    }
    return {};
}

// Whether what car `i` holds is what the automaton leaves in its state.
std::string CheckHold(const CWorld& world, int i) {
    if (std::string problem = CheckCodes(world, i); !problem.empty()) {
        return problem;
    }
    const CCar& car = world.m_cars[i];
    if (!car.HoldsJunction()) {
        return CheckFreeCar(world, i);
    }
    return IsCrossingIn(car.m_state) ? CheckCrossingCar(world, i) : CheckApproachingCar(world, i);
}

// Every junction counter against the cars that hold it that way.
std::string CheckOccupancy(const CWorld& world) {
    // Count again what the cars hold, on zeroed copies of the junctions.
    std::vector<Junction> held(world.m_junctions.size());
    for (const CCar& car : world.m_cars) {
        if (!car.HoldsJunction()) {
            continue;
        }
        if (int32_t* counter =
                OccupancyCounter(held[car.m_heldJunction], car.m_turn, car.m_heldHeading)) {
            ++*counter;
        }
    }
    for (std::size_t j = 0; j < world.m_junctions.size(); ++j) {
        const Junction& junction = world.m_junctions[j];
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

} // namespace

std::string CWorld::Validate() const {
    if (std::string problem = CheckCounters(*this); !problem.empty()) {
        return problem;
    }
    for (int i = 0; i < m_cars.size(); ++i) {
        if (std::string problem = CheckPosition(*this, i); !problem.empty()) {
            return problem;
        }
    }
    if (std::string problem = m_cars.CheckIndex(); !problem.empty()) {
        return problem;
    }
    for (int i = 0; i < m_cars.size(); ++i) {
        if (std::string problem = CheckHold(*this, i); !problem.empty()) {
            return problem;
        }
    }
    return CheckOccupancy(*this);
}

} // namespace velmora
