#include "ui/timeline_slider.hpp"

#include <QSignalBlocker>
#include <algorithm>
#include <limits>

#include "ui/sim_controller.hpp"

namespace velmora {

namespace {

int ToSlider(int64_t step) {
    return static_cast<int>(std::min<int64_t>(step, std::numeric_limits<int>::max()));
}

} // namespace

CTimelineSlider::CTimelineSlider(CSimulationController& controller, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), m_controller(controller) {
    setObjectName(QStringLiteral("timelineSlider"));
    // Narrow enough that the tool bar keeps every button in a 960-pixel window;
    // it grows with the room there is.
    setMinimumWidth(96);
    // Seeking a big city takes a while: only where the handle comes to rest.
    setTracking(false);
    connect(this, &QSlider::valueChanged, &controller,
            [&controller](int step) { controller.Seek(step); });
    connect(&controller, &CSimulationController::WorldChanged, this, &CTimelineSlider::ShowTime);
    ShowTime();
}

void CTimelineSlider::ShowTime() {
    const QSignalBlocker quiet(this);
    const int64_t now = m_controller.World().StepNumber();
    const CTimeline* history = m_controller.Simulation().History();
    const int64_t first = history != nullptr ? history->First() : now;
    const int64_t end = history != nullptr ? std::max(history->End(), now) : now;
    setRange(ToSlider(first), ToSlider(end));
    setPageStep(std::max(1, ToSlider((end - first) / 10)));
    if (!isSliderDown()) {
        setValue(ToSlider(now));
    }
    setToolTip(tr("Step %1 of the steps %2 to %3 that the history holds: drag to go back or "
                  "forward in time")
                   .arg(now)
                   .arg(first)
                   .arg(end));
}

} // namespace velmora
