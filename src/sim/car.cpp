#include "sim/car.hpp"

#include "check.hpp"
#include "sim/directions.hpp"
#include "sim/fleet.hpp"
#include "sim/road_rules.hpp"

namespace velmora {

namespace {

// The double nearest to 3.5 / 32767: maps a draw of 0..32767 onto slots 0..3,
// slot 3 drawn half as often as each of the others.
constexpr double kSlotScale = 0.00010681478316599017;

using velmora::kApproachZone;
using velmora::kCarGap;
using velmora::kNewEdgeDistance;
using velmora::kStopLine;

enum Input { kX0, kX1, kX2, kX3, kX4, kX5, kX6 };
enum Action { kZ0, kZ1, kZ2, kZ3, kZ4, kZ5, kZ6 };

} // namespace

// Only while a monitor hears the step is there more than a test to it, and
// the telling stays out of line so that the actions around it inline as
// they did without it.
inline void CCar::TellMoved() {
    if (m_pCars->Hearing() != nullptr) [[unlikely]] {
        m_pCars->TellMoved(*this);
    }
}

inline void CCar::TellCrossed() {
    if (m_pCars->Hearing() != nullptr) [[unlikely]] {
        m_pCars->TellCrossed(*this);
    }
}

int SlotOfDraw(int r) {
    return static_cast<int>(r * kSlotScale);
}

const std::vector<Junction>& CCar::Junctions() const {
    return m_pCars->Junctions();
}

int CCar::HeadingOf(int a, int b) const {
    const std::vector<Junction>& junctions = Junctions();
    const int count = static_cast<int>(junctions.size());
    VELMORA_CHECK(a >= 0 && a < count && b >= 0 && b < count, "a junction that does not exist");
    const Junction& ja = junctions[a];
    const Junction& jb = junctions[b];
    return HeadingOfDelta(jb.x - ja.x, jb.y - ja.y);
}

int CCar::EdgeLength() const {
    return m_pCars->EdgeLength(*this);
}

int CCar::Heading() const {
    return m_pCars->EdgeHeading(*this);
}

bool CCar::HoldsJunction() const {
    return HoldsJunctionIn(m_state);
}

int CCar::ChooseTurn() {
    const std::vector<Junction>& junctions = Junctions();
    VELMORA_CHECK(m_to >= 0 && m_to < static_cast<int>(junctions.size()),
                  "a car heads for a junction that does not exist");
    const Junction& ahead = junctions[m_to];
    bool admissible = false;
    for (int n : ahead.next) {
        admissible = admissible || (n != -1 && n != m_from);
    }
    // A dead end offers nothing to draw for: the car will wait at its stop line.
    if (!admissible) {
        return TurnDirection::Back;
    }
    int n = -1;
    do {
        n = ahead.next[SlotOfDraw(m_pCars->Random().Next())];
    } while (n == -1 || n == m_from);
    switch ((HeadingOf(m_to, n) - Heading() + 4) % 4) {
    case 0:
        return TurnDirection::Straight;
    case 1:
        return TurnDirection::Right;
    case 3:
        return TurnDirection::Left;
    default:
        return TurnDirection::Back;
    }
}

void CCar::AdvanceEdge(int turn) {
    const int t = m_to;
    const int next = Junctions()[t].next[HeadingAfterTurn(Heading(), turn)];
    VELMORA_CHECK(next != -1, "a car was sent off the road graph");
    m_from = t;
    m_distance = kNewEdgeDistance;
    m_to = next;
    // The cars after this one in the step see it on its new edge.
    m_pCars->Relink(*this);
    TellCrossed();
}

const Junction* CCar::HeldJunction() const {
    if (m_heldJunction < 0 || m_heldJunction >= static_cast<int>(Junctions().size())) {
        return nullptr;
    }
    return &Junctions()[m_heldJunction];
}

Junction* CCar::HeldJunction() {
    if (m_heldJunction < 0 || m_heldJunction >= static_cast<int>(Junctions().size())) {
        return nullptr;
    }
    return &m_pCars->Junctions()[m_heldJunction];
}

void CCar::ReleaseJunction() {
    Junction* held = HeldJunction();
    if (held == nullptr) {
        return;
    }
    if (int32_t* counter = OccupancyCounter(*held, m_turn, m_heldHeading)) {
        --*counter;
    }
}

// --- Inputs ---------------------------------------------------------------

bool CCar::x0() {
    return Logged(kX0, m_pCars->AnyCarAhead(*this, kCarGap));
}

bool CCar::x1() {
    return Logged(kX1, EdgeLength() - m_distance < kApproachZone);
}

bool CCar::x2() {
    const int length = EdgeLength();
    bool atStopLine = false;
    if (length - m_distance <= kStopLine) {
        const int32_t before = m_distance;
        m_distance = length - kStopLine;
        atStopLine = true;
        if (m_distance != before) {
            TellMoved();
        }
    }
    return Logged(kX2, atStopLine);
}

int CCar::x3() {
    m_log.WriteInput(kX3, m_turn);
    return m_turn;
}

bool CCar::x4() {
    const Junction* held = HeldJunction();
    return Logged(kX4, held == nullptr || IsJunctionFree(*held, Heading(), m_turn));
}

bool CCar::x5() {
    const Junction* held = HeldJunction();
    return Logged(kX5, held == nullptr || IsGreen(*held, Heading()));
}

bool CCar::x6() {
    return Logged(kX6, m_turnSteps >= CrossingSteps(m_state));
}

// --- Actions --------------------------------------------------------------

void CCar::z0() {
    m_log.WriteAction(kZ0);
    m_lampOn = !m_lampOn;
}

void CCar::z1() {
    m_log.WriteAction(kZ1);
    m_distance += m_dx;
    if (m_dx != 0) {
        TellMoved();
    }
}

void CCar::z2() {
    m_log.WriteAction(kZ2);
    m_turnSteps += 1;
    TellMoved();
}

void CCar::z3() {
    m_log.WriteAction(kZ3);
    m_turn = ChooseTurn();
}

void CCar::z4() {
    m_log.WriteAction(kZ4);
    m_heldJunction = m_to;
    m_heldHeading = Heading();
    Junction* held = HeldJunction();
    VELMORA_CHECK(held != nullptr, "a car holds a junction that does not exist");
    if (int32_t* counter = OccupancyCounter(*held, m_turn, m_heldHeading)) {
        ++*counter;
    }
}

void CCar::z5() {
    m_log.WriteAction(kZ5);
    m_turnSteps = 0;
    if (m_turn == TurnDirection::Straight) {
        m_state = CarState::CrossingStraight;
    } else if (m_turn == TurnDirection::Right) {
        m_state = CarState::TurningRight;
    } else if (m_turn == TurnDirection::Left) {
        m_state = CarState::TurningLeft;
    }
    AdvanceEdge(m_turn);
}

void CCar::z6() {
    m_log.WriteAction(kZ6);
    ReleaseJunction();
}

// --- The automaton ----------------------------------------------------------
// Each state tries its rows from top to bottom; a condition stops at the first
// term that decides it, and an input named in several rows is logged again in
// every row tried.

// An input that several rows of one state name. It is computed where it is
// first named and logged again, with the same value, wherever it is named
// later: no row acts before it is taken, so nothing can change the value in
// between, and x2 moves the car to its stop line only the first time.
class CCar::CRepeatedInput {
  public:
    CRepeatedInput(CCar& car, bool (CCar::*input)(), int code)
        : m_car(car), m_input(input), m_code(code) {}

    bool operator()() {
        if (m_known) {
            return m_car.Logged(m_code, m_value);
        }
        m_value = (m_car.*m_input)();
        m_known = true;
        return m_value;
    }

  private:
    CCar& m_car;
    bool (CCar::*m_input)();
    int m_code;
    bool m_known = false;
    bool m_value = false;
};

void CCar::A0(int event) {
    m_log.WriteEntry(m_state);
    if (m_state < 0 || m_state >= CarState::Count) {
        m_log.WriteError();
    } else if (event == 0) {
        switch (m_state) {
        case 0:
            RunState0();
            break;
        case 1:
            RunState1();
            break;
        case 2:
            RunState2();
            break;
        case 3:
            RunState3();
            break;
        case 4:
            RunState4();
            break;
        default:
            RunTurning();
            break;
        }
    }
    m_log.WriteExit(m_state);
    // The cars after this one see it where it stands now.
    m_pCars->Update(*this);
}

// Driving along the road.
void CCar::RunState0() {
    if (x0()) {
        m_state = 1;
    } else if (x1()) {
        z3();
        z4();
        m_state = 2;
    } else {
        z1();
    }
}

// Waiting behind a car on the road.
void CCar::RunState1() {
    if (!x0()) {
        m_state = 0;
    }
}

// Driving up to the junction, which the car already holds.
void CCar::RunState2() {
    CRepeatedInput atStopLine(*this, &CCar::x2, kX2);
    CRepeatedInput free(*this, &CCar::x4, kX4);
    CRepeatedInput green(*this, &CCar::x5, kX5);
    if (x0()) {
        z0();
        m_state = 3;
    } else if (atStopLine() && (!free() || !green())) {
        z0();
        m_state = 4;
    } else if (atStopLine() && free() && green() && x3() == TurnDirection::Straight) {
        z5();
        m_state = 7;
    } else if (atStopLine() && free() && green() && x3() == TurnDirection::Right) {
        z5();
        m_state = 6;
    } else if (atStopLine() && free() && green() && x3() == TurnDirection::Left) {
        z5();
        m_state = 5;
    } else {
        z0();
        z1();
    }
}

// Waiting behind a car before the junction.
void CCar::RunState3() {
    if (x0()) {
        z0();
    } else {
        z0();
        m_state = 2;
    }
}

// Standing at the stop line.
void CCar::RunState4() {
    CRepeatedInput free(*this, &CCar::x4, kX4);
    CRepeatedInput green(*this, &CCar::x5, kX5);
    if (free() && green() && x3() == TurnDirection::Straight) {
        z5();
        m_state = 7;
    } else if (free() && green() && x3() == TurnDirection::Left) {
        z5();
        m_state = 5;
    } else if (free() && green() && x3() == TurnDirection::Right) {
        z5();
        m_state = 6;
    } else {
        z0();
    }
}

// Turning left (5), right (6) or crossing straight on (7).
void CCar::RunTurning() {
    if (x6()) {
        z6();
        m_state = 0;
    } else {
        z0();
        z2();
    }
}

} // namespace velmora
