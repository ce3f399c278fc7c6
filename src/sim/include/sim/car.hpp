#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/event_log.hpp"
#include "sim/junction.hpp"
#include "sim/names.hpp"

namespace velmora {

class CFleet;
class CRandom;

// The neighbour slot 0..3 that a random draw r of 0..32767 picks; slot 3 comes
// up half as often as each of the others.
int SlotOfDraw(int r);

// One car, driven by its automaton A0 with eight states. Every input it
// evaluates and every action it performs leaves a line in its event log.
// The fields that a step touches come first and are kept small; the log ring
// is 100 bytes. The links point at the world's containers (not at their
// elements), so they survive reallocation.
class CCar {
  public:
    // Drawn position of a car that no scene has drawn yet; hit tests skip it.
    static constexpr int32_t kNotDrawn = INT32_MIN;

    static constexpr const auto& m_stateNames = kStateNames;
    static constexpr const auto& m_inputNames = kInputNames;
    static constexpr const auto& m_outputNames = kOutputNames;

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
    int32_t m_drawX = kNotDrawn;
    int32_t m_drawY = kNotDrawn;
    std::vector<Junction>* m_pJunctions = nullptr;
    const CFleet* m_pCars = nullptr;
    CRandom* m_pRandom = nullptr;
    CEventLog m_log;

    // Runs one step of the automaton; event 0 is e0, "the time dt has passed".
    void A0(int event);

    // Graph rules of the road network.
    int HeadingOf(int a, int b) const;
    int ChooseTurn() const;
    void AdvanceEdge(int turn);

    // Length of the current edge, truncated; the distance travelled on it.
    int EdgeLength() const;
    int Heading() const { return HeadingOf(m_from, m_to); }
    // Whether the car holds a junction counter (from z4 until z6).
    bool HoldsJunction() const { return m_state >= 2 && m_state <= 7; }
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
    bool Logged(int input, bool value) {
        m_log.WriteInput(input, value ? 1 : 0);
        return value;
    }
    Junction* HeldJunction() const;
    void RunState0();
    void RunState1();
    void RunState2();
    void RunState3();
    void RunState4();
    void RunTurning();
};

} // namespace velmora
