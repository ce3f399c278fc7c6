#pragma once

#include <QBasicTimer>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstddef>

namespace velmora {

class CChartKey;
class CCityMonitor;
class CStepChart;

// Live charts of the whole city over the monitor's history: the cars in each
// automaton state (stacked), the mean and the longest wait, and the cars
// crossing junctions per step. The monitor runs while the panel is on screen;
// the charts are redrawn a few times a second while it runs, not on every
// step, and at once when it stops.
class CStatisticsPanel : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kRedrawMs = 250;
    // The most points of a series: one per bucket of samples. A few pixels
    // per point still show every peak.
    static constexpr std::size_t kMostPoints = 150;

    explicit CStatisticsPanel(CCityMonitor& monitor, QWidget* parent = nullptr);
    ~CStatisticsPanel() override;

    // The points drawn: the top of the stack (all cars), the longest wait.
    const QList<QPointF>& StackTop() const;
    const QList<QPointF>& LongestWait() const;
    // The cars by state, the waits, the crossings.
    std::array<const CStepChart*, 3> Charts() const { return {m_states, m_waits, m_crossings}; }
    // The keys beside the states' and the waits' charts.
    const CChartKey& StateKey() const { return *m_stateKey; }
    const CChartKey& WaitKey() const { return *m_waitKey; }
    // Draws the newest numbers now rather than at the next redraw.
    void Redraw();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    void AddStates();
    void AddWaits();

    // The monitor may go first as the window closes.
    QPointer<CCityMonitor> m_monitor;
    CStepChart* m_states;
    CStepChart* m_waits;
    CStepChart* m_crossings;
    CChartKey* m_stateKey = nullptr;
    CChartKey* m_waitKey = nullptr;
    QBasicTimer m_redraw;
    bool m_dirty = false;
};

} // namespace velmora
