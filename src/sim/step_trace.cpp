/*
 * Rebuilds the automaton's steps from a car's ring of log lines. LastStep and StepsInRing look for
 * exit lines from the newest slot backwards and pass each to StepEndingAt, which walks on to the
 * matching entry line. A trace with no ringSlots means that no complete step was found.
 */
#include "sim/step_trace.hpp"

#include <iterator>

#include "sim/automaton_table.hpp"

namespace velmora {
namespace {

// Adding kLines - 1 instead of subtracting 1 keeps the operand of % from going negative at slot 0.
int Previous(int slot) {
    return (slot + CEventLog::kLines - 1) % CEventLog::kLines;
}

// The step whose exit line is in `exitSlot`, or an empty trace when its entry
// line is no longer in the ring.
StepTrace StepEndingAt(const CEventLog& log, int exitSlot) {
    StepTrace trace;
    int slot = exitSlot;
    for (int seen = 0; seen < CEventLog::kLines; ++seen, slot = Previous(slot)) {
        const CEventLog::Record record = log.RecordAt(slot);
        // A second exit line or an empty slot before the entry means that this step's entry is
        // gone.
        if (record.kind == CEventLog::kEmpty || (seen > 0 && record.kind == CEventLog::kExit)) {
            return {};
        }
        // Inserting at the front puts the slots oldest first, so front() is the entry line and
        // inputs and actions come out in the order written.
        trace.ringSlots.insert(trace.ringSlots.begin(), slot);
        if (record.kind == CEventLog::kEntry) {
            break;
        }
    }
    // The loop can also end by going once round the ring without meeting an entry.
    if (log.RecordAt(trace.ringSlots.front()).kind != CEventLog::kEntry) {
        return {};
    }
    for (int s : trace.ringSlots) {
        const CEventLog::Record record = log.RecordAt(s);
        switch (record.kind) {
        case CEventLog::kEntry:
            trace.fromState = record.code;
            break;
        case CEventLog::kExit:
            trace.toState = record.code;
            break;
        case CEventLog::kInput:
            trace.inputs.push_back({record.code, record.value});
            break;
        case CEventLog::kAction:
            trace.actions.push_back(record.code);
            break;
        default:
            break;
        }
    }
    return trace;
}

} // namespace

// Returns the first matching index in kTransitions, or -1 when the table has no such pair.
int FindTransition(int from, int to) {
    for (int i = 0; i < static_cast<int>(std::size(kTransitions)); ++i) {
        if (kTransitions[i].from == from && kTransitions[i].to == to) {
            return i;
        }
    }
    return -1;
}

StepTrace LastStep(const CEventLog& log) {
    const int newest = log.NewestSlot();
    if (log.RecordAt(newest).kind != CEventLog::kExit) {
        return {};
    }
    return StepEndingAt(log, newest);
}

std::vector<StepTrace> StepsInRing(const CEventLog& log) {
    std::vector<StepTrace> steps;
    int slot = log.NewestSlot();
    for (int seen = 0; seen < CEventLog::kLines; ++seen, slot = Previous(slot)) {
        if (log.RecordAt(slot).kind != CEventLog::kExit) {
            continue;
        }
        StepTrace step = StepEndingAt(log, slot);
        // The step is cut off, so the search ends here and keeps the newer steps found so far.
        if (step.ringSlots.empty()) {
            break;
        }
        // Skips the lines just used: for a step of 5 lines this adds 4 and the loop adds the
        // fifth, going on from the slot before the entry.
        seen += static_cast<int>(step.ringSlots.size()) - 1;
        slot = step.ringSlots.front();
        steps.insert(steps.begin(), std::move(step));
    }
    return steps;
}

} // namespace velmora
