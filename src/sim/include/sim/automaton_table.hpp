#pragma once

#include <span>

namespace velmora {

// The transitions of A0 as its trace names them: from one state to another,
// the condition of the row and the actions it performs. In every state each
// next state is reached by exactly one row, so a step's entry and exit states
// tell which row was taken.
struct Transition {
    int from;
    int to;
    const char* condition; // "else": none of the rows above it held
    const char* actions;   // empty: none
};

inline constexpr Transition kTransitions[] = {
    {0, 1, "x0", ""},
    {0, 2, "x1", "z3, z4"},
    {0, 0, "else", "z1"},
    {1, 0, "¬x0", ""},
    {1, 1, "else", ""},
    {2, 3, "x0", "z0"},
    {2, 4, "x2 ∧ (¬x4 ∨ ¬x5)", "z0"},
    {2, 7, "x2 ∧ x4 ∧ x5 ∧ x3=0", "z5"},
    {2, 6, "x2 ∧ x4 ∧ x5 ∧ x3=1", "z5"},
    {2, 5, "x2 ∧ x4 ∧ x5 ∧ x3=2", "z5"},
    {2, 2, "else", "z0, z1"},
    {3, 3, "x0", "z0"},
    {3, 2, "else", "z0"},
    {4, 7, "x4 ∧ x5 ∧ x3=0", "z5"},
    {4, 5, "x4 ∧ x5 ∧ x3=2", "z5"},
    {4, 6, "x4 ∧ x5 ∧ x3=1", "z5"},
    {4, 4, "else", "z0"},
    {5, 0, "x6", "z6"},
    {5, 5, "else", "z0, z2"},
    {6, 0, "x6", "z6"},
    {6, 6, "else", "z0, z2"},
    {7, 0, "x6", "z6"},
    {7, 7, "else", "z0, z2"},
};

// What each input x0..x6 and each action z0..z6 means, in plain words, for
// the keys that explain the conditions and actions above.
inline constexpr const char* kInputMeanings[7] = {
    "a car stands ahead",
    "the junction is near",
    "the car has reached the stop line",
    "the chosen turn: 0 straight on, 1 right, 2 left",
    "the junction is free for this car",
    "the light is green for this car",
    "the turn is over",
};

inline constexpr const char* kActionMeanings[7] = {
    "toggle the lamp",
    "drive dx pixels",
    "one step of the turn",
    "choose the turn",
    "take hold of the junction ahead",
    "begin the turn",
    "let go of the junction",
};

// The index in kTransitions of the row from `from` to `to`, or -1.
int FindTransition(int from, int to);

} // namespace velmora
