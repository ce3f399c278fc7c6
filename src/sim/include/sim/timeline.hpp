#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "sim/command.hpp"
#include "sim/simulation_state.hpp"

namespace velmora {

// A simulation's past, kept so that any step of it can be had again: whole
// states (keyframes) every K steps and the commands given between them, each
// with the step it was given at. The state of step t is the keyframe at or
// before t, stepped on to t with every recorded command applied at its step.
//
// Step t names the world after the step that brought it to t and after the
// commands given at t. A keyframe of step t is taken when the world arrives at
// t, before the commands of t.
//
// Memory stays within a budget. K grows with the city: it is set after every
// keyframe so that the budget holds at least kCoverageSteps steps at full
// density. When the budget is full, old keyframes are thinned out first,
// under one rule: a gap between two keyframes may be as long as the time from
// its newer end to the present, but no shorter than K and no longer than
// kThinningLimit times K. Going back d steps therefore re-runs at most
// max(K, d) steps, and never more than kThinningLimit times K: the recent
// past stays within a short re-run, the older past is covered more thinly and
// for longer. Once no keyframe can go under that rule, the oldest goes, with
// the commands before the next one, and the covered range starts later. The
// newest keyframe always stays, even alone over the budget: without it the
// present could not be had again.
class CTimeline {
  public:
    static constexpr std::size_t kDefaultBudget = std::size_t{256} << 20;
    static constexpr int64_t kMinInterval = 50;
    static constexpr int64_t kCoverageSteps = 1000;
    static constexpr int64_t kThinningLimit = 8;

    struct Keyframe {
        int64_t step;
        SimulationState state;
        std::size_t bytes;
    };
    struct RecordedCommand {
        int64_t step;
        std::unique_ptr<const CSimulationCommand> command;
        // The cars the command removed, by their numbers as each left.
        std::vector<int> removed;
    };

    explicit CTimeline(std::size_t budget = kDefaultBudget) : m_budget(budget) {}
    // A new budget, which the next keyframe or command makes room for: both
    // come only at the end of the timeline, where dropping old keyframes
    // never takes the present out of reach.
    void SetBudget(std::size_t budget) { m_budget = budget; }

    // The covered steps: from the oldest keyframe to the furthest step reached.
    int64_t First() const { return m_keyframes.begin()->first; }
    int64_t End() const { return m_end; }
    void Reached(int64_t step);

    // Whether the world arriving at `step` should be kept as a keyframe: past
    // the recorded end, K steps after the newest one.
    bool WantsKeyframe(int64_t step) const;
    // Keeps `state` as the newest keyframe, then makes room within the budget.
    void AddKeyframe(SimulationState state);
    // The newest keyframe at or before `step`; nullptr when none is.
    const Keyframe* KeyframeAtOrBefore(int64_t step) const;

    // Keeps `command`, given at `step`, the newest step of the timeline.
    void Record(int64_t step, std::unique_ptr<const CSimulationCommand> command,
                std::vector<int> removed);
    // The commands given at `step`, in the order they were given.
    std::span<const RecordedCommand> CommandsAt(int64_t step) const;
    // Forgets everything after `step`: the recorded future that a command
    // given at `step` replaces.
    void CutAfter(int64_t step);

    // The number that car `car` of step `from` has at step `to`, following it
    // through the recorded removals; -1 when it was removed in between. Going
    // back, a car added after `to` gets a number at or past the end of the
    // fleet of `to`.
    int FollowCar(int car, int64_t from, int64_t to) const;

    int64_t Interval() const { return m_interval; }
    std::size_t Budget() const { return m_budget; }
    std::size_t Bytes() const { return m_bytes; }
    std::vector<int64_t> KeyframeSteps() const;
    const std::vector<RecordedCommand>& Commands() const { return m_commands; }

  private:
    using Keyframes = std::map<int64_t, Keyframe>;
    static std::size_t BytesOf(const RecordedCommand& record);
    void MakeRoom();
    // The step of the keyframe to drop, chosen as KeyframeToDrop chooses.
    int64_t StepToDrop();
    void JudgeOldGaps();
    void DropKeyframe(Keyframes::iterator keyframe);

    std::size_t m_budget;
    std::size_t m_bytes = 0;
    int64_t m_interval = kMinInterval;
    int64_t m_end = 0;
    Keyframes m_keyframes;                   // by step
    std::vector<RecordedCommand> m_commands; // ascending steps, in order given
    // The thinning rule judges most keyframes against the same longest gap
    // allowed: those whose next keyframe is kThinningLimit * K or more before
    // the end. They are kept ordered by the gap their dropping leaves (then by
    // step), so that choosing one costs no walk over them all; only the few
    // newer ones are judged each time. They are the keyframes before step
    // m_judgedUntil (the oldest, which can never leave a gap, aside), as of
    // the end and K in m_judgedEnd and m_judgedInterval.
    std::set<std::pair<int64_t, int64_t>> m_oldGaps; // (gap, step)
    int64_t m_judgedUntil = std::numeric_limits<int64_t>::min();
    int64_t m_judgedEnd = 0;
    int64_t m_judgedInterval = 0;
};

// The keyframe to drop from `steps` (ascending, the newest last) at step
// `now`, with keyframes taken every `interval` steps: among those whose
// dropping leaves a gap the thinning rule allows, the one that leaves the
// most room under it (the older of equals); the oldest (0) when there is none.
// Never the newest.
std::size_t KeyframeToDrop(std::span<const int64_t> steps, int64_t now, int64_t interval);

} // namespace velmora
