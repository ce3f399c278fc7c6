#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/event_log.hpp"
#include "sim/simulation.hpp"

class QWidget;

namespace velmora {

// A car's whole history: every step the session's timeline can re-run, read
// from re-running it, so exact however far back it reaches. It is made on
// demand, a piece at a time, since for a big city it takes a while.

struct StepRange {
    int64_t first;
    int64_t last;
};

// A small city's timeline reaches back hundreds of thousands of steps; a
// whole history shows at most this many, the newest, so that its text stays
// a few megabytes that a text view and a file take in at once.
constexpr int64_t kWholeHistoryMaxSteps = 20'000;

// The steps the timeline can re-run: from the step after its oldest keyframe
// (the one before is needed to re-run it) to the step the world stands at;
// nothing without a history or before any step was taken.
std::optional<StepRange> CoveredRange(const CSimulation& simulation);
// The steps a whole history shows: the newest kWholeHistoryMaxSteps of those.
std::optional<StepRange> WholeHistoryRange(const CSimulation& simulation);

// The range cut at the keyframes, so that each piece re-runs from a keyframe
// and none repeats another's work; oldest first.
std::vector<StepRange> WholeHistoryPieces(const CSimulation& simulation);

// Hears how many of `total` steps are done after each piece; false stops.
using HistoryProgress = std::function<bool(int64_t done, int64_t total)>;

// The lines car `car` (numbered as the world stands now) wrote in every
// step of the whole history, oldest first; nothing when `progress` stopped it.
std::optional<std::vector<CarStepLines>> CollectWholeHistory(const CSimulation& simulation, int car,
                                                             const HistoryProgress& progress = {});

// The steps as the car's log reads, each headed by its number.
std::string StepLinesText(const std::vector<CarStepLines>& steps, LogLanguage language);

// CollectWholeHistory for the window: a wait cursor while it runs and, when
// it takes a while, a progress dialog over `parent` that can cancel it;
// nothing when cancelled.
std::optional<std::vector<CarStepLines>>
CollectWholeHistoryShowingProgress(const CSimulation& simulation, int car, QWidget* parent);

// "steps 51 to 700", for the labels of a whole history.
QString StepRangeText(const StepRange& range, LogLanguage language);
// The steps a whole history shows, in words; "the newest 20000" when the
// timeline covers more.
QString WholeHistoryRangeText(const CSimulation& simulation, LogLanguage language);

} // namespace velmora
