/*
 * Keeps the recent steps of one car's event log and turns them into text. Start takes the steps
 * still in the log's ring, Note then stores a copy of the whole log for a step, and the splitting
 * into records waits until Steps is called. m_steps holds split steps in rising order and m_noted
 * the logs still waiting, so a reader has to go through Steps to see both.
 */
#include "ui/car_history.hpp"

#include "sim/step_trace.hpp"

namespace velmora {
namespace {

CCarHistory::Step ToStep(const CEventLog& log, const StepTrace& trace, int64_t number) {
    CCarHistory::Step step;
    step.number = number;
    // The records are copied out of the ring, so the step no longer depends on the log.
    for (int slot : trace.ringSlots) {
        step.records.push_back(log.RecordAt(slot));
    }
    return step;
}

} // namespace

void CCarHistory::Start(const CCar& car, int64_t stepNumber) {
    Clear();
    const std::vector<StepTrace> steps = StepsInRing(car.m_log);
    // The newest step in the ring carries stepNumber, so four steps found at step 50 are numbered
    // 47 to 50.
    int64_t number = stepNumber - static_cast<int64_t>(steps.size()) + 1;
    for (const StepTrace& trace : steps) {
        m_steps.push_back(ToStep(car.m_log, trace, number++));
    }
}

void CCarHistory::Note(const CCar& car, int64_t stepNumber) {
    // The kSteps newest notes make a whole history on their own: older ones
    // go, a batch at a time so that each note stays cheap.
    if (m_noted.size() == 2 * kSteps) {
        m_noted.erase(m_noted.begin(), m_noted.begin() + kSteps);
    }
    // Right after a batch is dropped this leaves kSteps + 1 notes, so the newest kSteps are still
    // there for Steps to read.
    m_noted.push_back({stepNumber, car.m_log});
}

void CCarHistory::Clear() {
    m_steps.clear();
    m_noted.clear();
}

const std::deque<CCarHistory::Step>& CCarHistory::Steps() const {
    const std::size_t from = m_noted.size() > kSteps ? m_noted.size() - kSteps : 0;
    for (std::size_t i = from; i < m_noted.size(); ++i) {
        Add(m_noted[i].log, m_noted[i].number);
    }
    // Emptied so that the next call adds only newer notes. That call may also change the deque
    // returned here, which is the live one and not a copy.
    m_noted.clear();
    return m_steps;
}

void CCarHistory::Add(const CEventLog& log, int64_t stepNumber) const {
    // A step already recorded (the history started on it) is not taken twice.
    if (!m_steps.empty() && m_steps.back().number >= stepNumber) {
        return;
    }
    const StepTrace trace = LastStep(log);
    if (trace.ringSlots.empty()) {
        return;
    }
    m_steps.push_back(ToStep(log, trace, stepNumber));
    while (m_steps.size() > kSteps) {
        m_steps.pop_front();
    }
}

std::string CCarHistory::StepMarker(int64_t number, LogLanguage language) {
    return (language == LogLanguage::kEnglish ? "--- step " : "--- шаг ") + std::to_string(number) +
           " ---\r\n";
}

std::string CCarHistory::StepText(const Step& step, LogLanguage language) {
    return StepText(step.number, step.records, language);
}

std::string CCarHistory::StepText(int64_t number, const std::vector<CEventLog::Record>& records,
                                  LogLanguage language) {
    std::string text = StepMarker(number, language);
    for (const CEventLog::Record& record : records) {
        CEventLog::AppendRecord(text, record, language);
    }
    return text;
}

std::string CCarHistory::Text(LogLanguage language) const {
    std::string text;
    for (const Step& step : Steps()) {
        text += StepText(step, language);
    }
    return text;
}

std::string MarkedLogText(const CCar& car, int64_t stepNumber, LogLanguage language) {
    const CEventLog& log = car.m_log;
    const std::vector<StepTrace> steps = StepsInRing(log);
    std::string text;
    auto next = steps.begin();
    int64_t number = stepNumber - static_cast<int64_t>(steps.size()) + 1;
    // Runs from the oldest slot to the newest: in a ring of 10 with the newest in slot 3, slots 4
    // to 9 come first, then 0 to 3. Records ahead of the first step's front slot get no marker.
    for (int i = 1; i <= CEventLog::kLines; ++i) {
        const int slot = (log.NewestSlot() + i) % CEventLog::kLines;
        if (next != steps.end() && next->ringSlots.front() == slot) {
            text += CCarHistory::StepMarker(number++, language);
            ++next;
        }
        CEventLog::AppendRecord(text, log.RecordAt(slot), language);
    }
    return text;
}

} // namespace velmora
