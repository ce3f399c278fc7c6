#pragma once

#include <QObject>
#include <QPoint>

class QLabel;
class QWidget;

namespace velmora {

class CActionRegistry;
class CSimulationController;
class CVelmoraView;

// Status bar panes beside the message pane: one that says where the
// simulation stands (running or stopped, the step, the number of cars, the
// speed, with the rate really achieved while a run falls behind it, and the
// zoom: "status.simulation") and one with the map pixel under
// the pointer, as the road-graph file counts it, at any zoom
// ("status.mapPoint"). They follow the controller and the view.
class CSimStatusPanes : public QObject {
    Q_OBJECT

  public:
    CSimStatusPanes(const CSimulationController& controller, const CVelmoraView& view,
                    CActionRegistry& actions, QWidget& window);

    QLabel* Simulation() const { return m_simulation; }
    QLabel* MapPoint() const { return m_mapPoint; }

  private:
    void ShowSimulation();
    QString SpeedText() const;
    void ShowMapPoint(const QPoint& map);

    const CSimulationController& m_controller;
    const CVelmoraView& m_view;
    QLabel* m_simulation;
    QLabel* m_mapPoint;
};

} // namespace velmora
