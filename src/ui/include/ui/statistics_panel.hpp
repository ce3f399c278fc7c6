#pragma once

#include <QBasicTimer>
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

#include "sim/directions.hpp"

class QLineSeries;

namespace velmora {

class CCityMonitor;

// Live charts of the whole city over the monitor's history: the cars in each
// automaton state (stacked), the mean and the longest wait, and the cars
// crossing junctions per step. The monitor runs while the panel is on screen;
// the charts are redrawn a few times a second while it runs, not on every
// step, and at once when it stops.
class CStatisticsPanel : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kRedrawMs = 250;
    // The most points of a series: one per bucket of samples. The stacked
    // bands cost the chart far more than their pixels to lay out again (twice
    // as many points took more than twice the time), and a few pixels per
    // point still show every peak.
    static constexpr std::size_t kMostPoints = 150;

    explicit CStatisticsPanel(CCityMonitor& monitor, QWidget* parent = nullptr);
    ~CStatisticsPanel() override;

    // The points drawn: the top of the stack (all cars), the longest wait.
    const QLineSeries& StackTop() const { return *m_stateBounds.back(); }
    const QLineSeries& LongestWait() const { return *m_longestWait; }
    // Draws the newest numbers now rather than at the next redraw.
    void Redraw();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    struct Chart;

    // The monitor may go first as the window closes.
    QPointer<CCityMonitor> m_monitor;
    std::unique_ptr<Chart> m_states;
    std::unique_ptr<Chart> m_waits;
    std::unique_ptr<Chart> m_crossings;
    // The edges of the stacked bands, from the bottom.
    std::array<QLineSeries*, CarState::Count + 1> m_stateBounds{};
    QLineSeries* m_meanWait = nullptr;
    QLineSeries* m_longestWait = nullptr;
    QLineSeries* m_crossed = nullptr;
    QBasicTimer m_redraw;
    bool m_dirty = false;
};

} // namespace velmora
