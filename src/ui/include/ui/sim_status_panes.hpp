#pragma once

#include <QObject>
#include <QPoint>

class QLabel;
class QStatusBar;

namespace velmora {

class CWorld;

// Status bar panes beside the message pane: one that says where the
// simulation stands (running or stopped, the step, the number of cars, the
// speed and the zoom), one with the map pixel under the pointer (as the
// road-graph file counts it, at any zoom) and a recording mark.
class CSimStatusPanes : public QObject {
    Q_OBJECT

  public:
    // The panes go in front of the bar's permanent panes (the lock keys).
    explicit CSimStatusPanes(QStatusBar& bar);

    void ShowSimulation(const CWorld& world, bool running, int speed, double zoom);
    void ShowMapPoint(const QPoint& map);
    void ShowRecording(bool recording);

    QLabel* Simulation() const { return m_simulation; }
    QLabel* MapPoint() const { return m_mapPoint; }
    QLabel* Recording() const { return m_recording; }

  private:
    QLabel* AddPane(QStatusBar& bar, int index);

    QLabel* m_simulation;
    QLabel* m_mapPoint;
    QLabel* m_recording;
};

} // namespace velmora
