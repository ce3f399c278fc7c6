#pragma once

#include <vector>

#include "sim/event_log.hpp"

namespace velmora {

// What a car's automaton did in its most recent step, read back from its own
// log records: the state it started and ended in, the inputs it evaluated
// with their values and the actions it performed, in order.
struct StepTrace {
    struct Input {
        int input;
        int value;
    };
    int fromState = -1;
    int toState = -1;
    std::vector<Input> inputs;
    std::vector<int> actions;
    // Ring slots of the step's lines, oldest first (entry line to exit line).
    std::vector<int> ringSlots;
};

// The last complete step in the log; empty (no slots) when the log holds none.
StepTrace LastStep(const CEventLog& log);

// Every complete step still in the ring, oldest first; a step whose entry
// line has already been overwritten is left out.
std::vector<StepTrace> StepsInRing(const CEventLog& log);

} // namespace velmora
