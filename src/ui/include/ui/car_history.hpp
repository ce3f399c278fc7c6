#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "sim/car.hpp"
#include "sim/event_log.hpp"

namespace velmora {

// The inspector's own record of one car's steps, longer than the car's
// 100-line ring: its last kSteps steps, each with the world's step number and
// the lines it wrote, kept as records so they can be shown in either language.
// A step being run is only noted, as a copy of the car's ring; the copies
// are read into steps when the history is next looked at, so a run that
// shows the history a few times a second pays next to nothing per step.
class CCarHistory {
  public:
    static constexpr std::size_t kSteps = 1000;

    struct Step {
        int64_t number = 0;
        std::vector<CEventLog::Record> records;
    };

    // Starts over with the complete steps still in the car's ring; the newest
    // of them is step `stepNumber` of the world.
    void Start(const CCar& car, int64_t stepNumber);
    // Notes the car's latest step as step `stepNumber`. It joins the history
    // unless the car's log holds no complete step or the history holds that
    // step already.
    void Note(const CCar& car, int64_t stepNumber);
    void Clear();

    // The steps, the noted ones read in.
    const std::deque<Step>& Steps() const;
    // The heading that opens step `number` in every text of a history.
    static std::string StepMarker(int64_t number, LogLanguage language);
    // The text of one step: a heading with its number, then its lines.
    static std::string StepText(const Step& step, LogLanguage language);
    static std::string StepText(int64_t number, const std::vector<CEventLog::Record>& records,
                                LogLanguage language);
    // All steps, oldest first.
    std::string Text(LogLanguage language) const;

  private:
    struct Noted {
        int64_t number;
        CEventLog log;
    };

    void Add(const CEventLog& log, int64_t stepNumber) const;

    // Both are filled in by the const readers.
    mutable std::deque<Step> m_steps;
    mutable std::vector<Noted> m_noted;
};

// All lines of the car's ring, oldest first, with the heading of each
// complete step before its first line; the newest step is step `stepNumber`
// of the world. Lines older than the oldest complete step come first,
// without a heading.
std::string MarkedLogText(const CCar& car, int64_t stepNumber, LogLanguage language);

} // namespace velmora
