/*
 * Keeps the history of a run as full states at some steps plus the commands given in between,
 * within a budget of bytes. Adding a state or a command raises m_bytes and then calls MakeRoom,
 * which drops keyframes until the budget holds or one is left. Which one goes depends on the gap
 * it would leave, measured against the age of its later neighbour, so old stretches thin out
 * first. Gaps old enough to share one fixed allowance are kept sorted in m_oldGaps, which spares a
 * full scan at each drop.
 */
#include "sim/timeline.hpp"

#include <algorithm>
#include <limits>

namespace velmora {

// Scores each inner keyframe by the gap its removal would leave, divided by the gap allowed at
// that age, and picks the lowest score. With interval 10 and a next keyframe 30 steps old, a gap
// of 20 scores 20/30, provided the upper limit is not reached. Index 0, the oldest, is the answer
// when no inner keyframe may go.
std::size_t KeyframeToDrop(std::span<const int64_t> steps, int64_t now, int64_t interval) {
    std::size_t best = 0;
    double bestShare = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i + 1 < steps.size(); ++i) {
        const int64_t gap = steps[i + 1] - steps[i - 1];
        const int64_t allowed =
            std::clamp(now - steps[i + 1], interval, CTimeline::kThinningLimit * interval);
        const double share = static_cast<double>(gap) / static_cast<double>(allowed);
        if (gap <= allowed && share < bestShare) {
            bestShare = share;
            best = i;
        }
    }
    return best;
}

void CTimeline::Reached(int64_t step) {
    m_end = std::max(m_end, step);
}

// Steps up to m_end get no keyframe, so running again through recorded history adds none. At least
// one keyframe must exist, since the newest is read unconditionally.
bool CTimeline::WantsKeyframe(int64_t step) const {
    return step > m_end && step >= m_keyframes.rbegin()->first + m_interval;
}

void CTimeline::AddKeyframe(SimulationState state) {
    // The step and size are read before the state is moved into the map. The size is stored with
    // the keyframe so that DropKeyframe subtracts exactly what was added here.
    const int64_t step = state.stepNumber;
    const std::size_t bytes = state.Bytes();
    m_keyframes.emplace_hint(m_keyframes.end(), step, Keyframe{step, std::move(state), bytes});
    m_bytes += bytes;
    Reached(step);
    // The interval for the city as it is now: the budget holds at least
    // kCoverageSteps steps of keyframes this size.
    const auto perBudget = static_cast<int64_t>(m_budget / std::max<std::size_t>(bytes, 1));
    // Rounds up: if kCoverageSteps were 1000 and 3 keyframes fitted, the interval would be 1002 /
    // 3 = 334. A state larger than the whole budget gives perBudget 0, hence the guard on the
    // divisor.
    m_interval =
        std::max(kMinInterval, (kCoverageSteps + perBudget - 1) / std::max<int64_t>(perBudget, 1));
    MakeRoom();
}

// A keyframe at exactly this step counts. The result is null when every keyframe is later.
const CTimeline::Keyframe* CTimeline::KeyframeAtOrBefore(int64_t step) const {
    const auto after = m_keyframes.upper_bound(step);
    return after == m_keyframes.begin() ? nullptr : &std::prev(after)->second;
}

// Computed anew when a record leaves, so it must give the same sum then as on entry, or m_bytes
// drifts.
std::size_t CTimeline::BytesOf(const RecordedCommand& record) {
    return sizeof(RecordedCommand) + record.command->Bytes() +
           record.removed.capacity() * sizeof(int);
}

void CTimeline::Record(int64_t step, std::unique_ptr<const CSimulationCommand> command,
                       std::vector<int> removed) {
    m_commands.push_back({step, std::move(command), std::move(removed)});
    // Measured on the stored record, because the parameters have been moved from.
    m_bytes += BytesOf(m_commands.back());
    Reached(step);
    MakeRoom();
}

// The binary search relies on records standing in ascending step order. The span points into
// m_commands, so recording or cutting can invalidate it.
std::span<const CTimeline::RecordedCommand> CTimeline::CommandsAt(int64_t step) const {
    const auto first = std::lower_bound(
        m_commands.begin(), m_commands.end(), step,
        [](const CTimeline::RecordedCommand& record, int64_t s) { return record.step < s; });
    auto last = first;
    while (last != m_commands.end() && last->step == step) {
        ++last;
    }
    return {first, last};
}

void CTimeline::CutAfter(int64_t step) {
    while (!m_commands.empty() && m_commands.back().step > step) {
        m_bytes -= BytesOf(m_commands.back());
        m_commands.pop_back();
    }
    // One keyframe stays even if it is later than the step, since other methods read the first or
    // last without checking.
    while (m_keyframes.size() > 1 && m_keyframes.rbegin()->first > step) {
        DropKeyframe(std::prev(m_keyframes.end()));
    }
    m_end = std::min(m_end, step);
}

// The gaps of the keyframe's neighbours change: judged ones are judged again.
void CTimeline::DropKeyframe(Keyframes::iterator keyframe) {
    const auto interior = [this](Keyframes::iterator it) {
        return it != m_keyframes.begin() && std::next(it) != m_keyframes.end();
    };
    const auto forget = [&](Keyframes::iterator it) {
        if (interior(it)) {
            m_oldGaps.erase({std::next(it)->first - std::prev(it)->first, it->first});
        }
    };
    // The end iterator stands for a missing neighbour. All three entries are forgotten before the
    // erase, because their keys are computed from the neighbours they still have.
    const auto before = keyframe == m_keyframes.begin() ? m_keyframes.end() : std::prev(keyframe);
    const auto after = std::next(keyframe);
    for (const auto it : {before, keyframe, after}) {
        if (it != m_keyframes.end()) {
            forget(it);
        }
    }
    m_bytes -= keyframe->second.bytes;
    m_keyframes.erase(keyframe);
    // Uses the end and interval of the last judging, not the current ones, to match what m_oldGaps
    // already holds.
    const int64_t limit = m_judgedEnd - kThinningLimit * m_judgedInterval;
    for (const auto it : {before, after}) {
        if (it == m_keyframes.end() || !interior(it) || it->first >= m_judgedUntil) {
            continue;
        }
        if (std::next(it)->first <= limit) {
            m_oldGaps.insert({std::next(it)->first - std::prev(it)->first, it->first});
        } else {
            // Its next keyframe is now too recent for the longest gap. With a limit of 50, losing
            // the neighbour at 40 may make 60 the next one, so judging must resume from here.
            m_judgedUntil = it->first;
        }
    }
}

// Takes in the keyframes that have come to be judged against the longest
// gap since the last choice.
void CTimeline::JudgeOldGaps() {
    // An earlier end or another interval changes which gaps are allowed, so everything judged so
    // far is void.
    if (m_end < m_judgedEnd || m_interval != m_judgedInterval) {
        m_oldGaps.clear();
        m_judgedUntil = std::numeric_limits<int64_t>::min();
    }
    m_judgedEnd = m_end;
    m_judgedInterval = m_interval;
    const int64_t limit = m_end - kThinningLimit * m_interval;
    auto it = m_keyframes.lower_bound(m_judgedUntil);
    // The oldest keyframe has no earlier neighbour and therefore no gap to judge.
    if (it == m_keyframes.begin()) {
        ++it;
    }
    for (; it != m_keyframes.end() && std::next(it) != m_keyframes.end() &&
           std::next(it)->first <= limit;
         ++it) {
        m_oldGaps.insert({std::next(it)->first - std::prev(it)->first, it->first});
    }
    m_judgedUntil = it == m_keyframes.end() ? std::numeric_limits<int64_t>::max() : it->first;
}

// As KeyframeToDrop: the judged keyframes all allow the longest gap, so the
// one leaving the narrowest gap (the older of equals) is the best of them; the
// newer ones, all newer than it, are judged one by one.
int64_t CTimeline::StepToDrop() {
    JudgeOldGaps();
    const int64_t longest = kThinningLimit * m_interval;
    int64_t best = m_keyframes.begin()->first;
    double bestShare = std::numeric_limits<double>::infinity();
    // The set is ordered by gap, then step. If its first gap is too wide, no other judged keyframe
    // qualifies either.
    if (!m_oldGaps.empty() && m_oldGaps.begin()->first <= longest) {
        best = m_oldGaps.begin()->second;
        bestShare = static_cast<double>(m_oldGaps.begin()->first) / static_cast<double>(longest);
    }
    auto it = m_keyframes.lower_bound(m_judgedUntil);
    if (it == m_keyframes.begin()) {
        ++it;
    }
    for (; it != m_keyframes.end() && std::next(it) != m_keyframes.end(); ++it) {
        const int64_t next = std::next(it)->first;
        const int64_t gap = next - std::prev(it)->first;
        const int64_t allowed = std::clamp(m_end - next, m_interval, longest);
        const double share = static_cast<double>(gap) / static_cast<double>(allowed);
        if (gap <= allowed && share < bestShare) {
            bestShare = share;
            best = it->first;
        }
    }
    return best;
}

void CTimeline::MakeRoom() {
    while (m_bytes > m_budget && m_keyframes.size() > 1) {
        const int64_t step = StepToDrop();
        // Compared before the drop, after which First() names another keyframe.
        const bool oldest = step == First();
        DropKeyframe(m_keyframes.find(step));
        if (oldest) {
            // The commands before the new oldest keyframe can never be replayed.
            const int64_t first = First();
            const auto kept = std::find_if(
                m_commands.begin(), m_commands.end(),
                [first](const CTimeline::RecordedCommand& record) { return record.step >= first; });
            for (auto it = m_commands.begin(); it != kept; ++it) {
                m_bytes -= BytesOf(*it);
            }
            m_commands.erase(m_commands.begin(), kept);
        }
    }
}

// Translates a car's index at one step into its index at another, or -1 if going forward finds it
// removed. Each removed index is numbered as the fleet stood just before that removal, so order
// matters: with removals 2 then 4, car 6 becomes 5 and then 4, while car 5 becomes 4 and is
// removed.
int CTimeline::FollowCar(int car, int64_t from, int64_t to) const {
    if (from <= to) {
        // Forward: the commands of steps from+1..to, in the order given.
        for (const CTimeline::RecordedCommand& record : m_commands) {
            if (record.step <= from || record.step > to) {
                continue;
            }
            for (int removed : record.removed) {
                if (removed == car) {
                    return -1;
                }
                car -= removed < car ? 1 : 0;
            }
        }
        return car;
    }
    // Back: undo the commands of steps to+1..from, the last given first.
    for (auto record = m_commands.rbegin(); record != m_commands.rend(); ++record) {
        if (record->step <= to || record->step > from) {
            continue;
        }
        for (auto removed = record->removed.rbegin(); removed != record->removed.rend();
             ++removed) {
            // The comparison includes equality, since the car now at the removed index stood one
            // higher before: undoing 4 then 2 takes car 4 to 5 and back to 6.
            car += *removed <= car ? 1 : 0;
        }
    }
    return car;
}

// The map's order makes the steps ascending, as KeyframeToDrop needs them.
std::vector<int64_t> CTimeline::KeyframeSteps() const {
    std::vector<int64_t> steps;
    steps.reserve(m_keyframes.size());
    for (const auto& [step, keyframe] : m_keyframes) {
        steps.push_back(step);
    }
    return steps;
}

} // namespace velmora
