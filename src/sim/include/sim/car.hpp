#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/event_log.hpp"
#include "sim/junction.hpp"

namespace velmora {

class CFleet;

// The neighbour slot 0..3 that a random draw r of 0..32767 picks; slot 3 comes
// up half as often as each of the others.
int SlotOfDraw(int r);

// One car, driven by its automaton A0 with eight states. Every input it
// evaluates and every action it performs leaves a line in its event log.
// The fields that a step touches come first and are kept small; the log ring
// is 100 bytes. The car reaches the junction table, the other cars and the
// random generator through its fleet, which links it when it is appended; the
// link points at the container, not at an element, so it survives
// reallocation.
class CCar {
  public:
    // Drawn position of a car that no scene has drawn yet; hit tests skip it.
    static constexpr int32_t kNotDrawn = INT32_MIN;

    CFleet* m_pCars = nullptr;
    int32_t m_state = 0;
    int32_t m_model = 0;
    int32_t m_dx = 0;
    int32_t m_from = 0;
    int32_t m_to = 0;
    int32_t m_distance = 0; // pixels along the current edge from m_from
    int32_t m_heldHeading = -1;
    int32_t m_heldJunction = -1;
    int32_t m_turn = 0;
    int32_t m_turnSteps = 0;
    bool m_lampOn = false;
    // Where the last scene drew the car: the picture's record, which drawing
    // a world that is only read keeps up to date, not the simulation's state.
    mutable int32_t m_drawX = kNotDrawn;
    mutable int32_t m_drawY = kNotDrawn;
    // The directed edge of m_from and m_to in the fleet's edge table.
    int32_t m_edge = 0;
    CEventLog m_log;

    // Runs one step of the automaton; event 0 is e0, "the time dt has passed".
    void A0(int event);

    // Graph rules of the road network.
    int HeadingOf(int a, int b) const;
    // Draws from the world's random generator, so it is not const.
    int ChooseTurn();
    void AdvanceEdge(int turn);

    // Length of the current edge, truncated; the distance travelled on it.
    int EdgeLength() const;
    int Heading() const;
    // Whether the car holds a junction counter (from z4 until z6).
    bool HoldsJunction() const;
    // Lets go of the held junction as z6 does, without a log line.
    void ReleaseJunction();

    std::string LogText(velmora::LogLanguage language = velmora::LogLanguage::kRussian) const {
        return m_log.Text(language);
    }

    // Inputs: each writes its line after computing its value.
    bool x0();
    bool x1();
    bool x2();
    int x3();
    bool x4();
    bool x5();
    bool x6();
    // Actions: each writes its line before it acts.
    void z0();
    void z1();
    void z2();
    void z3();
    void z4();
    void z5();
    void z6();

  private:
    class CRepeatedInput;
    bool Logged(int input, bool value) {
        m_log.WriteInput(input, value ? 1 : 0);
        return value;
    }
    const std::vector<Junction>& Junctions() const;
    // Tell the monitor that hears the step, if any, that the car moved; that
    // it went through its junction onto the next road.
    void TellMoved();
    void TellCrossed();
    const Junction* HeldJunction() const;
    Junction* HeldJunction();
    void RunState0();
    void RunState1();
    void RunState2();
    void RunState3();
    void RunState4();
    void RunTurning();
};

} // namespace velmora
