// The session's history: going back to any step of its timeline and reading
// a car's lines from any step it covers.
#include <algorithm>

#include "sim/simulation.hpp"

namespace velmora {

namespace {

// The lines of the step just taken, read back from the newest entry line: a
// step of the automaton writes one entry line first and far fewer than a
// ring's worth of lines.
std::vector<CEventLog::Record> LinesOfLastStep(const CEventLog& log) {
    std::vector<CEventLog::Record> lines;
    int slot = log.NewestSlot();
    for (int seen = 0; seen < CEventLog::kLines; ++seen) {
        const CEventLog::Record record = log.RecordAt(slot);
        if (record.kind == CEventLog::kEmpty) {
            break;
        }
        lines.push_back(record);
        if (record.kind == CEventLog::kEntry) {
            break;
        }
        slot = slot == 0 ? CEventLog::kLines - 1 : slot - 1;
    }
    std::reverse(lines.begin(), lines.end());
    return lines;
}

// Follows one car through a re-run: its number moves down as cars ahead of
// it leave. A number past the fleet's end belongs to a car that has not
// joined yet; removals ahead of it move it down all the same.
class CCarFollower : public CSimulationObserver {
  public:
    explicit CCarFollower(int car) : m_car(car) {}

    // Right after a step, before the commands given at it.
    void Read(const CWorld& world) {
        if (m_car >= 0 && m_car < world.m_cars.size()) {
            m_lines.push_back(
                {world.StepNumber(), m_car, LinesOfLastStep(world.m_cars[m_car].m_log)});
        }
    }
    void OnCarRemoved(const CSimulation& /*simulation*/, int car) override {
        if (car == m_car) {
            m_car = -1;
        } else if (car < m_car) {
            --m_car;
        }
    }
    std::vector<CarStepLines> Take() { return std::move(m_lines); }

  private:
    int m_car;
    std::vector<CarStepLines> m_lines;
};

// Keeps observers from hearing anything while it lives.
class CMuted {
  public:
    explicit CMuted(bool& muted) : m_muted(muted) { m_muted = true; }
    CMuted(const CMuted&) = delete;
    CMuted& operator=(const CMuted&) = delete;
    ~CMuted() { m_muted = false; }

  private:
    bool& m_muted;
};

} // namespace

void CSimulation::SetHistory(bool on, std::size_t budgetBytes) {
    if (on && m_timeline) {
        m_timeline->SetBudget(budgetBytes);
    } else if (on) {
        StartTimeline(budgetBytes);
    } else {
        m_timeline.reset();
        m_script = nullptr;
    }
}

void CSimulation::StartTimeline(std::size_t budgetBytes) {
    m_timeline = std::make_unique<CTimeline>(budgetBytes);
    m_timeline->AddKeyframe(CaptureState());
    m_script = m_timeline.get();
}

bool CSimulation::Seek(int64_t step) {
    if (!m_timeline || step < m_timeline->First()) {
        return false;
    }
    const int64_t from = StepNumber();
    if (step == from) {
        return true;
    }
    {
        const CMuted muted(m_muted);
        const CTimeline::Keyframe* keyframe = m_timeline->KeyframeAtOrBefore(step);
        // Forward, a keyframe passes more steps at once than stepping on would.
        if (step < from || keyframe->step > from) {
            RestoreState(keyframe->state);
            ApplyRecorded(keyframe->step);
        }
        while (StepNumber() < step) {
            StepOnce();
        }
    }
    Notify([this, from](CSimulationObserver& observer) { observer.OnTimeMoved(*this, from); });
    return true;
}

std::vector<CarStepLines> CSimulation::CarHistory(int car, int64_t first, int64_t last) const {
    if (!m_timeline || car < 0 || car >= m_world->m_cars.size()) {
        return {};
    }
    // Step t's lines come from re-running it from the world of step t - 1.
    first = std::max(first, m_timeline->First() + 1);
    last = std::min(last, m_timeline->End());
    if (first > last) {
        return {};
    }
    const int before = m_timeline->FollowCar(car, StepNumber(), first - 1);
    if (before < 0) {
        return {};
    }
    const CTimeline::Keyframe* keyframe = m_timeline->KeyframeAtOrBefore(first - 1);
    CSimulation aside;
    aside.m_script = m_timeline.get();
    aside.RestoreState(keyframe->state);
    aside.ApplyRecorded(keyframe->step);
    aside.Step(first - 1 - keyframe->step);
    CCarFollower follower(before);
    aside.AddObserver(&follower);
    while (aside.StepNumber() < last) {
        aside.RunStep();
        follower.Read(aside.World());
        aside.ApplyRecorded(aside.StepNumber());
    }
    return follower.Take();
}

} // namespace velmora
