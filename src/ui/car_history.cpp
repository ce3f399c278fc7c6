#include "ui/car_history.hpp"

#include "sim/step_trace.hpp"

namespace velmora {
namespace {

CCarHistory::Step ToStep(const CEventLog& log, const StepTrace& trace, int64_t number) {
    CCarHistory::Step step;
    step.number = number;
    for (int slot : trace.ringSlots) {
        step.records.push_back(log.RecordAt(slot));
    }
    return step;
}

} // namespace

void CCarHistory::Start(const CCar& car, int64_t stepNumber) {
    m_steps.clear();
    const std::vector<StepTrace> steps = StepsInRing(car.m_log);
    int64_t number = stepNumber - static_cast<int64_t>(steps.size()) + 1;
    for (const StepTrace& trace : steps) {
        m_steps.push_back(ToStep(car.m_log, trace, number++));
    }
}

bool CCarHistory::Add(const CCar& car, int64_t stepNumber) {
    // A step already recorded (the history started on it) is not taken twice.
    if (!m_steps.empty() && m_steps.back().number >= stepNumber) {
        return false;
    }
    const StepTrace trace = LastStep(car.m_log);
    if (trace.ringSlots.empty()) {
        return false;
    }
    m_steps.push_back(ToStep(car.m_log, trace, stepNumber));
    while (m_steps.size() > kSteps) {
        m_steps.pop_front();
    }
    return true;
}

std::string CCarHistory::StepMarker(int64_t number, LogLanguage language) {
    return (language == LogLanguage::kEnglish ? "--- step " : "--- шаг ") + std::to_string(number) +
           " ---\r\n";
}

std::string CCarHistory::StepText(const Step& step, LogLanguage language) {
    std::string text = StepMarker(step.number, language);
    for (const CEventLog::Record& record : step.records) {
        CEventLog::AppendRecord(text, record, language);
    }
    return text;
}

std::string CCarHistory::Text(LogLanguage language) const {
    std::string text;
    for (const Step& step : m_steps) {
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
