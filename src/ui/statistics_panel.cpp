#include "ui/statistics_panel.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QTimerEvent>
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "sim/car_status.hpp"
#include "ui/chart_key.hpp"
#include "ui/city_monitor.hpp"
#include "ui/step_chart.hpp"

namespace velmora {

namespace {

// The waits' and the crossings' lines, apart from the states' colours.
const QColor kMeanColour(0x1971c2);
const QColor kLongestColour(0xe8590c);
const QColor kCrossedColour(0x5f3dc4);

} // namespace

CStatisticsPanel::CStatisticsPanel(CCityMonitor& monitor, QWidget* parent)
    : QWidget(parent), m_monitor(&monitor),
      // The small charts have room for two labels above 0 on their value axes.
      m_states(new CStepChart(tr("Cars by what they do"), 8)),
      m_waits(new CStepChart(tr("Steps standing still"), 2)),
      m_crossings(new CStepChart(tr("Cars crossing junctions per step"), 2)) {
    AddStates();
    AddWaits();
    m_crossings->AddSeries(tr("Crossing"), kCrossedColour, CStepChart::Kind::Line);

    // The states, whose key needs the height, beside the two smaller charts.
    m_states->setMinimumHeight(250);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_states, 3);
    layout->addWidget(m_stateKey);
    auto* right = new QGridLayout;
    right->addWidget(m_waits, 0, 0);
    right->addWidget(m_waitKey, 0, 1);
    right->addWidget(m_crossings, 1, 0);
    // Room to spare goes to the charts, so the key stays beside its chart.
    right->setColumnStretch(0, 1);
    layout->addLayout(right, 2);
    // While the run goes on the timer redraws; a stopped run is shown at once.
    connect(&monitor, &CCityMonitor::Refreshed, this, [this](bool running) {
        m_dirty = true;
        if (!running && isVisible()) {
            Redraw();
        }
    });
    connect(&monitor, &CCityMonitor::Cleared, this, [this] { m_dirty = true; });
}

// A band per state in the map's colours, stacked from the first state up.
void CStatisticsPanel::AddStates() {
    std::vector<CChartKey::Entry> states;
    for (const StatusEntry& entry : kStateTable) {
        const QColor colour = QColor::fromRgba(entry.colour);
        const QString name = QString::fromUtf8(entry.label.data(), entry.label.size());
        m_states->AddSeries(name, colour, CStepChart::Kind::Band);
        states.emplace_back(colour, name);
    }
    // Listed from the top down, as the bands are stacked.
    std::reverse(states.begin(), states.end());
    m_stateKey = new CChartKey(states);
}

void CStatisticsPanel::AddWaits() {
    m_waits->AddSeries(tr("Mean"), kMeanColour, CStepChart::Kind::Line);
    m_waits->AddSeries(tr("Longest"), kLongestColour, CStepChart::Kind::Line);
    m_waitKey = new CChartKey({{kMeanColour, tr("Mean")}, {kLongestColour, tr("Longest")}});
}

const QList<QPointF>& CStatisticsPanel::StackTop() const {
    return m_states->AllSeries().back().points;
}

const QList<QPointF>& CStatisticsPanel::LongestWait() const {
    return m_waits->AllSeries().back().points;
}

CStatisticsPanel::~CStatisticsPanel() {
    if (m_monitor) {
        m_monitor->SetNeeded(this, false);
    }
}

void CStatisticsPanel::showEvent(QShowEvent* event) {
    m_monitor->SetNeeded(this, true);
    m_redraw.start(kRedrawMs, this);
    Redraw();
    QWidget::showEvent(event);
}

void CStatisticsPanel::hideEvent(QHideEvent* event) {
    m_redraw.stop();
    if (m_monitor) {
        m_monitor->SetNeeded(this, false);
    }
    QWidget::hideEvent(event);
}

void CStatisticsPanel::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_redraw.timerId()) {
        QWidget::timerEvent(event);
    } else if (m_dirty) {
        Redraw();
    }
}

// A chart is a few hundred pixels wide, so each series gets one point per
// bucket of samples (at most kMostPoints buckets), the bucket's highest:
// peaks stay in sight, and drawing costs a tenth of drawing every sample.
void CStatisticsPanel::Redraw() {
    m_dirty = false;
    std::vector<QList<QPointF>> bounds(CarState::Count);
    std::vector<QList<QPointF>> waits(2);
    std::vector<QList<QPointF>> crossed(1);
    const CCityMonitor& monitor = *m_monitor;
    const std::size_t samples = monitor.Samples();
    const auto total = [](const TrafficSample& sample) {
        int64_t cars = 0;
        for (int state = 0; state < CarState::Count; ++state) {
            cars += sample.byState[state];
        }
        return cars;
    };
    // The sample of ages first..end-1 with the highest `value`, the first among equals.
    const auto highest = [&](std::size_t first, std::size_t end, auto value) {
        std::size_t top = first;
        for (std::size_t age = first + 1; age < end; ++age) {
            if (value(monitor.Sample(top)) < value(monitor.Sample(age))) {
                top = age;
            }
        }
        return &monitor.Sample(top);
    };
    const auto point = [](const TrafficSample* sample, auto value) {
        return QPointF(static_cast<double>(sample->step), static_cast<double>(value(*sample)));
    };
    const auto mean = [](const TrafficSample& s) { return s.meanWait; };
    const auto longest = [](const TrafficSample& s) { return s.longestWait; };
    const auto crossings = [](const TrafficSample& s) { return s.crossings; };
    const std::size_t buckets = std::min(samples, kMostPoints);
    for (std::size_t bucket = 0; bucket < buckets; ++bucket) {
        const std::size_t first = bucket * samples / buckets;
        const std::size_t end = (bucket + 1) * samples / buckets;
        const TrafficSample& full = *highest(first, end, total);
        const auto step = static_cast<double>(full.step);
        double cars = 0;
        for (int state = 0; state < CarState::Count; ++state) {
            cars += static_cast<double>(full.byState[state]);
            bounds[state].append({step, cars});
        }
        waits[0].append(point(highest(first, end, mean), mean));
        waits[1].append(point(highest(first, end, longest), longest));
        crossed[0].append(point(highest(first, end, crossings), crossings));
    }
    const double first = samples == 0 ? 0 : static_cast<double>(monitor.Sample(0).step);
    const double last = samples == 0 ? 0 : static_cast<double>(monitor.Sample(samples - 1).step);
    const double end = std::max(last, first + 1);
    m_states->SetData(std::move(bounds), first, end);
    m_waits->SetData(std::move(waits), first, end);
    m_crossings->SetData(std::move(crossed), first, end);
}

} // namespace velmora
