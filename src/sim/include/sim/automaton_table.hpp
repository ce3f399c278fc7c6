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

// The index in kTransitions of the row from `from` to `to`, or -1.
int FindTransition(int from, int to);

} // namespace velmora
