/*
 * Re-runs a car's past from the simulation's timeline and turns it into text. The range of steps
 * that can be re-run is found first, then limited to the newest kWholeHistoryMaxSteps, then cut at
 * keyframes into pieces, which are collected one after another so that progress can be shown and
 * Cancel heard between them. An empty result means there is no history to show, while no result at
 * all means the user cancelled.
 */
#include "ui/whole_history.hpp"

#include <QGuiApplication>
#include <QProgressDialog>
#include <algorithm>

#include "ui/car_history.hpp"

namespace velmora {

namespace {

// Restores the cursor however the work ends.
class CWaitCursor {
  public:
    CWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    ~CWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

// The timeline's first step is the starting point and is not itself part of the range. With
// First() at 100 and the simulation at 250 the range is 101 to 250; at step 100 there is none.
std::optional<StepRange> CoveredRange(const CSimulation& simulation) {
    const CTimeline* timeline = simulation.History();
    if (timeline == nullptr || simulation.StepNumber() <= timeline->First()) {
        return std::nullopt;
    }
    return StepRange{timeline->First() + 1, simulation.StepNumber()};
}

std::optional<StepRange> WholeHistoryRange(const CSimulation& simulation) {
    std::optional<StepRange> range = CoveredRange(simulation);
    if (range) {
        // The + 1 is there because both ends count: with a limit of 1000, a range of 1 to 5000
        // becomes 4001 to 5000.
        range->first = std::max(range->first, range->last - kWholeHistoryMaxSteps + 1);
    }
    return range;
}

std::vector<StepRange> WholeHistoryPieces(const CSimulation& simulation) {
    const std::optional<StepRange> range = WholeHistoryRange(simulation);
    if (!range) {
        return {};
    }
    std::vector<StepRange> pieces;
    int64_t first = range->first;
    for (const int64_t keyframe : simulation.History()->KeyframeSteps()) {
        // Each piece ends on a keyframe and the next starts just after it: 1 to 250 with keyframes
        // at 100 and 200 gives 1-100, 101-200 and 201-250. A keyframe on the last step is passed
        // over, since it would leave an empty final piece.
        if (keyframe >= first && keyframe < range->last) {
            pieces.push_back({first, keyframe});
            first = keyframe + 1;
        }
    }
    pieces.push_back({first, range->last});
    return pieces;
}

std::optional<std::vector<CarStepLines>> CollectWholeHistory(const CSimulation& simulation, int car,
                                                             const HistoryProgress& progress) {
    const std::vector<StepRange> pieces = WholeHistoryPieces(simulation);
    std::vector<CarStepLines> steps;
    if (pieces.empty()) {
        return steps;
    }
    const int64_t total = pieces.back().last - pieces.front().first + 1;
    for (const StepRange& piece : pieces) {
        std::vector<CarStepLines> lines = simulation.CarHistory(car, piece.first, piece.last);
        steps.insert(steps.end(), std::make_move_iterator(lines.begin()),
                     std::make_move_iterator(lines.end()));
        // Asked after the last piece too, so a cancel at that point still discards everything
        // collected.
        if (progress && !progress(piece.last - pieces.front().first + 1, total)) {
            return std::nullopt;
        }
    }
    return steps;
}

std::string StepLinesText(const std::vector<CarStepLines>& steps, LogLanguage language) {
    std::string text;
    for (const CarStepLines& step : steps) {
        text += CCarHistory::StepText(step.step, step.lines, language);
    }
    return text;
}

std::optional<std::vector<CarStepLines>>
CollectWholeHistoryShowingProgress(const CSimulation& simulation, int car, QWidget* parent) {
    const std::optional<StepRange> range = WholeHistoryRange(simulation);
    if (!range) {
        return std::vector<CarStepLines>{};
    }
    // Declared before the dialog, so the cursor is restored only after the dialog is gone.
    const CWaitCursor waiting;
    QProgressDialog progress(QStringLiteral("Re-running %1 for car %2…")
                                 .arg(StepRangeText(*range, LogLanguage::kEnglish))
                                 .arg(car),
                             QStringLiteral("Cancel"), 0, 1000, parent);
    progress.setWindowTitle(QStringLiteral("Whole history"));
    // Nothing else may change the world while it is re-run piece by piece.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(500);
    // Step counts are 64-bit and the dialog takes an int, hence the scale of 0 to 1000: 50 of 200
    // steps shows as 250.
    return CollectWholeHistory(simulation, car, [&progress](int64_t done, int64_t total) {
        // Setting the value lets the window repaint and hear Cancel.
        progress.setValue(static_cast<int>(done * 1000 / total));
        return !progress.wasCanceled();
    });
}

QString StepRangeText(const StepRange& range, LogLanguage language) {
    return (language == LogLanguage::kEnglish ? QStringLiteral("steps %1 to %2")
                                              : QStringLiteral("шаги с %1 по %2"))
        .arg(range.first)
        .arg(range.last);
}

QString WholeHistoryRangeText(const CSimulation& simulation, LogLanguage language) {
    const std::optional<StepRange> covered = CoveredRange(simulation);
    const std::optional<StepRange> shown = WholeHistoryRange(simulation);
    if (!shown) {
        return {};
    }
    QString text = StepRangeText(*shown, language);
    // The note about the newest steps appears only when the limit has cut older ones off.
    if (shown->first > covered->first) {
        text += (language == LogLanguage::kEnglish ? QStringLiteral(", the newest %1")
                                                   : QStringLiteral(", последние %1"))
                    .arg(kWholeHistoryMaxSteps);
    }
    return text;
}

} // namespace velmora
