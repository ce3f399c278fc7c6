#include "sim/car.hpp"

#include <cassert>
#include <cmath>

#include "sim/directions.hpp"
#include "sim/edge_length.hpp"
#include "sim/fleet.hpp"
#include "sim/random.hpp"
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

int SlotOfDraw(int r) {
    return static_cast<int>(r * kSlotScale);
}

int CCar::HeadingOf(int a, int b) const {
    const Junction& ja = (*m_pJunctions)[a];
    const Junction& jb = (*m_pJunctions)[b];
    return HeadingOfDelta(jb.x - ja.x, jb.y - ja.y);
}

int CCar::EdgeLength() const {
    const Junction& from = (*m_pJunctions)[m_from];
    const Junction& to = (*m_pJunctions)[m_to];
    return velmora::EdgeLength(to.x - from.x, to.y - from.y);
}

int CCar::ChooseTurn() const {
    const Junction& ahead = (*m_pJunctions)[m_to];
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
        n = ahead.next[SlotOfDraw(m_pRandom->Next())];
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
    const int h = Heading();
    int slot = h;
    if (turn == TurnDirection::Right) {
        slot = (h + 1) % 4;
    } else if (turn == TurnDirection::Left) {
        slot = (h + 3) % 4;
    }
    const int t = m_to;
    m_from = t;
    m_distance = kNewEdgeDistance;
    m_to = (*m_pJunctions)[t].next[slot];
    assert(m_to != -1 && "a car was sent off the road graph");
}

Junction* CCar::HeldJunction() const {
    if (m_heldJunction < 0 || m_heldJunction >= static_cast<int>(m_pJunctions->size())) {
        return nullptr;
    }
    return &(*m_pJunctions)[m_heldJunction];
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
        m_distance = length - kStopLine;
        atStopLine = true;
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
    int limit = -1;
    if (m_state == 7 || m_state == 5) {
        limit = 10;
    } else if (m_state == 6) {
        limit = 6;
    }
    return Logged(kX6, m_turnSteps > limit);
}

// --- Actions --------------------------------------------------------------

void CCar::z0() {
    m_log.WriteAction(kZ0);
    m_lampOn = !m_lampOn;
}

void CCar::z1() {
    m_log.WriteAction(kZ1);
    m_distance += m_dx;
}

void CCar::z2() {
    m_log.WriteAction(kZ2);
    m_turnSteps += 1;
}

void CCar::z3() {
    m_log.WriteAction(kZ3);
    m_turn = ChooseTurn();
}

void CCar::z4() {
    m_log.WriteAction(kZ4);
    m_heldJunction = m_to;
    m_heldHeading = Heading();
    if (int32_t* counter =
            OccupancyCounter((*m_pJunctions)[m_heldJunction], m_turn, m_heldHeading)) {
        ++*counter;
    }
}

void CCar::z5() {
    m_log.WriteAction(kZ5);
    m_turnSteps = 0;
    if (m_turn == TurnDirection::Straight) {
        m_state = 7;
    } else if (m_turn == TurnDirection::Right) {
        m_state = 6;
    } else if (m_turn == TurnDirection::Left) {
        m_state = 5;
    }
    AdvanceEdge(m_turn);
}

void CCar::z6() {
    m_log.WriteAction(kZ6);
    ReleaseJunction();
}

// --- The automaton ----------------------------------------------------------
// Each state tries its rows from top to bottom; a condition stops at the first
// term that decides it, and an input named in several rows is evaluated (and
// logged) again in every row tried.

void CCar::A0(int event) {
    m_log.WriteEntry(m_state);
    if (m_state < 0 || m_state > 7) {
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
    if (x0()) {
        z0();
        m_state = 3;
    } else if (x2() && (!x4() || !x5())) {
        z0();
        m_state = 4;
    } else if (x2() && x4() && x5() && x3() == TurnDirection::Straight) {
        z5();
        m_state = 7;
    } else if (x2() && x4() && x5() && x3() == TurnDirection::Right) {
        z5();
        m_state = 6;
    } else if (x2() && x4() && x5() && x3() == TurnDirection::Left) {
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
    if (x4() && x5() && x3() == TurnDirection::Straight) {
        z5();
        m_state = 7;
    } else if (x4() && x5() && x3() == TurnDirection::Left) {
        z5();
        m_state = 5;
    } else if (x4() && x5() && x3() == TurnDirection::Right) {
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
