#include "ui/statistics_panel.hpp"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>

#include "sim/car_status.hpp"
#include "ui/city_monitor.hpp"

namespace velmora {

namespace {

// The round number (1, 2 or 5 times a power of ten) at or above `value`, and
// at least 1: the top of a value axis, or the distance between step ticks.
double RoundTop(double value) {
    double top = 1;
    while (top < value) {
        for (const double factor : {2.0, 2.5, 2.0}) {
            top *= factor;
            if (top >= value) {
                break;
            }
        }
    }
    return top;
}

// Sets an axis's range and tick interval. The axis lays its ticks out, and
// the chart its series, at each change: an axis that stays is left alone, and a wider interval goes
// in before a wider range, or one change would lay out a tick for every unit of a long range.
void SetTicks(QValueAxis& axis, double first, double last, double interval) {
    if (axis.min() == first && axis.max() == last && axis.tickInterval() == interval) {
        return;
    }
    if (interval >= axis.tickInterval()) {
        axis.setTickInterval(interval);
        axis.setRange(first, last);
    } else {
        axis.setRange(first, last);
        axis.setTickInterval(interval);
    }
}

// A value axis from 0 with whole, round ticks, at most `ticks` of them
// above 0; its top is the first tick at or above `most`.
void FitValues(QValueAxis& axis, double most, int ticks) {
    const double interval = RoundTop(std::max(1.0, most / ticks));
    SetTicks(axis, 0, interval * std::max(1.0, std::ceil(most / interval)), interval);
}

} // namespace

// One chart with its axes, shown in a view of its own.
struct CStatisticsPanel::Chart {
    QChart* chart = new QChart;
    QValueAxis* steps = new QValueAxis;
    QValueAxis* values = new QValueAxis;
    QChartView* view = nullptr;
    QMetaObject::Connection m_refit;

    explicit Chart(const QString& title) {
        chart->setTitle(title);
        chart->legend()->setAlignment(Qt::AlignRight);
        chart->setMargins(QMargins(4, 4, 4, 4));
        steps->setLabelFormat(QStringLiteral("%d"));
        steps->setTickType(QValueAxis::TicksDynamic);
        steps->setTickAnchor(0);
        values->setLabelFormat(QStringLiteral("%d"));
        values->setTickType(QValueAxis::TicksDynamic);
        values->setTickAnchor(0);
        chart->addAxis(steps, Qt::AlignBottom);
        chart->addAxis(values, Qt::AlignLeft);
        view = new QChartView(chart);
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumSize(240, 120);
        // A narrower chart has room for fewer step labels.
        m_refit = QObject::connect(chart, &QChart::plotAreaChanged, chart,
                                   [this] { FitSteps(steps->min(), steps->max()); });
    }
    ~Chart() { QObject::disconnect(m_refit); }
    Chart(const Chart&) = delete;
    Chart& operator=(const Chart&) = delete;
    // Round steps between the step ticks, as few as keep every label whole
    // in the chart's width.
    void FitSteps(double first, double end) {
        const QFontMetrics metrics(steps->labelsFont());
        const int label = metrics.horizontalAdvance(QString::number(std::llround(end))) + 24;
        const double width = std::max(chart->plotArea().width(), 100.0);
        const double labels = std::max(1.0, std::floor(width / label));
        SetTicks(*steps, first, end, RoundTop((end - first) / labels));
    }
    void Attach(QAbstractSeries* series) {
        chart->addSeries(series);
        series->attachAxis(steps);
        series->attachAxis(values);
    }
};

CStatisticsPanel::CStatisticsPanel(CCityMonitor& monitor, QWidget* parent)
    : QWidget(parent), m_monitor(&monitor),
      m_states(std::make_unique<Chart>(tr("Cars by what they do"))),
      m_waits(std::make_unique<Chart>(tr("Steps standing still"))),
      m_crossings(std::make_unique<Chart>(tr("Cars crossing junctions per step"))) {
    for (QLineSeries*& bound : m_stateBounds) {
        bound = new QLineSeries(this);
    }
    for (int state = 0; state < CarState::Count; ++state) {
        auto* band = new QAreaSeries(m_stateBounds[state + 1], m_stateBounds[state]);
        const StatusEntry& entry = kStateTable[static_cast<std::size_t>(state)];
        const QColor colour = QColor::fromRgba(entry.colour);
        band->setName(QString::fromUtf8(entry.label.data(), entry.label.size()));
        band->setColor(colour);
        band->setBorderColor(colour.darker(120));
        m_states->Attach(band);
    }
    m_meanWait = new QLineSeries;
    m_meanWait->setName(tr("Mean"));
    m_longestWait = new QLineSeries;
    m_longestWait->setName(tr("Longest"));
    m_waits->Attach(m_meanWait);
    m_waits->Attach(m_longestWait);
    m_crossed = new QLineSeries;
    m_crossings->Attach(m_crossed);
    m_crossings->chart->legend()->hide();

    // The states, whose legend needs the height, beside the two smaller charts.
    m_states->view->setMinimumHeight(250);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_states->view, 3);
    auto* right = new QVBoxLayout;
    right->addWidget(m_waits->view);
    right->addWidget(m_crossings->view);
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

// Whole series are replaced at once: far cheaper than point by point. A
// chart is a few hundred pixels wide, so each series gets one point per
// bucket of samples (at most kMostPoints buckets), the bucket's highest: peaks stay in
// sight, and painting costs a tenth of drawing every sample.
void CStatisticsPanel::Redraw() {
    m_dirty = false;
    std::array<QList<QPointF>, CarState::Count + 1> bounds;
    QList<QPointF> mean;
    QList<QPointF> longest;
    QList<QPointF> crossed;
    double most = 0;
    double longestWait = 0;
    double mostCrossings = 0;
    const std::deque<TrafficSample>& samples = m_monitor->History();
    const auto total = [](const TrafficSample& sample) {
        double cars = 0;
        for (int state = 0; state < CarState::Count; ++state) {
            cars += static_cast<double>(sample.byState[state]);
        }
        return cars;
    };
    const std::size_t buckets = std::min(samples.size(), kMostPoints);
    for (std::size_t bucket = 0; bucket < buckets; ++bucket) {
        const auto begin =
            samples.begin() + static_cast<std::ptrdiff_t>(bucket * samples.size() / buckets);
        const auto end =
            samples.begin() + static_cast<std::ptrdiff_t>((bucket + 1) * samples.size() / buckets);
        const auto highest = [&](auto value) {
            const auto top = std::max_element(
                begin, end, [&](const auto& a, const auto& b) { return value(a) < value(b); });
            return QPointF(static_cast<double>(top->step), static_cast<double>(value(*top)));
        };
        const TrafficSample& full = *std::max_element(
            begin, end, [&](const auto& a, const auto& b) { return total(a) < total(b); });
        const auto step = static_cast<double>(full.step);
        double cars = 0;
        bounds[0].append({step, 0});
        for (int state = 0; state < CarState::Count; ++state) {
            cars += static_cast<double>(full.byState[state]);
            bounds[state + 1].append({step, cars});
        }
        most = std::max(most, cars);
        mean.append(highest([](const TrafficSample& s) { return s.meanWait; }));
        longest.append(highest([](const TrafficSample& s) { return s.longestWait; }));
        longestWait = std::max(longestWait, longest.back().y());
        crossed.append(highest([](const TrafficSample& s) { return s.crossings; }));
        mostCrossings = std::max(mostCrossings, crossed.back().y());
    }
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        m_stateBounds[i]->replace(bounds[i]);
    }
    m_meanWait->replace(mean);
    m_longestWait->replace(longest);
    m_crossed->replace(crossed);
    const auto& history = m_monitor->History();
    const double first = history.empty() ? 0 : static_cast<double>(history.front().step);
    const double last = history.empty() ? 0 : static_cast<double>(history.back().step);
    const double end = std::max(last, first + 1);
    for (Chart* chart : {m_states.get(), m_waits.get(), m_crossings.get()}) {
        chart->FitSteps(first, end);
    }
    // The small charts have room for two labels above 0 on their value axes.
    FitValues(*m_states->values, most, 8);
    FitValues(*m_waits->values, longestWait, 2);
    FitValues(*m_crossings->values, mostCrossings, 2);
}

} // namespace velmora
