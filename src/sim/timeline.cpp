/*
 * Stores a session as keyframes of full state and the commands given between them, so that a
 * covered step can be rebuilt by restoring a keyframe and stepping on. Both lists must stay
 * ordered by step, because the lookups search them by halving. Keyframes and commands share one
 * byte count, m_bytes, and adding either may make MakeRoom drop old ones. Before a command is
 * recorded in the past, CutAfter has to discard the future behind it.
 */
#include "sim/timeline.hpp"

#include <algorithm>
#include <limits>

namespace velmora {

// Picks the inner keyframe whose removal leaves the smallest gap relative to what its age allows;
// older stretches may be sparser. When no gap is allowed, the result is 0, the oldest. With steps
// 0, 100, 200, 300, now 300 and interval 100, either removal leaves a gap of 200 where 100 is
// allowed, so 0 is returned.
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

// Steps gone through again get no new keyframe, so this must be asked before Reached moves m_end
// up to the step. It needs at least one keyframe to exist.
bool CTimeline::WantsKeyframe(int64_t step) const {
    return step > m_end && step >= m_keyframes.back().step + m_interval;
}

void CTimeline::AddKeyframe(SimulationState state) {
    const int64_t step = state.stepNumber;
    // Measured before the state is moved away, and stored so that DropKeyframe later subtracts the
    // same amount.
    const std::size_t bytes = state.Bytes();
    m_keyframes.push_back({step, std::move(state), bytes});
    m_bytes += bytes;
    Reached(step);
    // The interval for the city as it is now: the budget holds at least
    // kCoverageSteps steps of keyframes this size.
    const auto perBudget = static_cast<int64_t>(m_budget / std::max<std::size_t>(bytes, 1));
    // If ten such states fit the budget, the interval is a tenth of kCoverageSteps, rounded up,
    // but no less than kMinInterval.
    m_interval =
        std::max(kMinInterval, (kCoverageSteps + perBudget - 1) / std::max<int64_t>(perBudget, 1));
    MakeRoom();
}

// Null when the step lies before the oldest keyframe.
const CTimeline::Keyframe* CTimeline::KeyframeAtOrBefore(int64_t step) const {
    const auto after =
        std::upper_bound(m_keyframes.begin(), m_keyframes.end(), step,
                         [](int64_t s, const Keyframe& keyframe) { return s < keyframe.step; });
    return after == m_keyframes.begin() ? nullptr : &*std::prev(after);
}

// Computed again when a record leaves, so a stored record must not change size or m_bytes would
// drift.
std::size_t CTimeline::BytesOf(const RecordedCommand& record) {
    return sizeof(RecordedCommand) + record.command->Bytes() +
           record.removed.capacity() * sizeof(int);
}

void CTimeline::Record(int64_t step, std::unique_ptr<const CSimulationCommand> command,
                       std::vector<int> removed) {
    m_commands.push_back({step, std::move(command), std::move(removed)});
    m_bytes += BytesOf(m_commands.back());
    Reached(step);
    MakeRoom();
}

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

// Commands at `step` itself stay, and a new one given there follows them. One keyframe is kept in
// any case.
void CTimeline::CutAfter(int64_t step) {
    while (!m_commands.empty() && m_commands.back().step > step) {
        m_bytes -= BytesOf(m_commands.back());
        m_commands.pop_back();
    }
    while (m_keyframes.size() > 1 && m_keyframes.back().step > step) {
        DropKeyframe(m_keyframes.size() - 1);
    }
    m_end = std::min(m_end, step);
}

void CTimeline::DropKeyframe(std::size_t index) {
    m_bytes -= m_keyframes[index].bytes;
    m_keyframes.erase(m_keyframes.begin() + static_cast<std::ptrdiff_t>(index));
}

void CTimeline::MakeRoom() {
    // The last keyframe stays even over budget, since First and WantsKeyframe need one.
    while (m_bytes > m_budget && m_keyframes.size() > 1) {
        const std::vector<int64_t> steps = KeyframeSteps();
        const std::size_t drop = KeyframeToDrop(steps, m_end, m_interval);
        DropKeyframe(drop);
        if (drop == 0) {
            // The commands before the new oldest keyframe can never be replayed.
            const int64_t first = First();
            // Commands at the keyframe's own step are kept: RunStep captures the state before they
            // are applied, so a restore has to replay them.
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

// Translates a car's number between two steps, each taken after its commands. Only removals
// matter, because new cars are appended. If 2 and then 3 are removed, car 5 becomes 4, then 3.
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
            // Uses <= because the car that now has the removed number stood one higher before.
            // Undoing 3 and then 2 takes car 3 to 4, then 5.
            car += *removed <= car ? 1 : 0;
        }
    }
    return car;
}

std::vector<int64_t> CTimeline::KeyframeSteps() const {
    std::vector<int64_t> steps;
    steps.reserve(m_keyframes.size());
    for (const Keyframe& keyframe : m_keyframes) {
        steps.push_back(keyframe.step);
    }
    return steps;
}

} // namespace velmora
