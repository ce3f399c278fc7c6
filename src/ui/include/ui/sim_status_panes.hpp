#pragma once

#include <QObject>
#include <QPoint>
#include <cstdint>
#include <filesystem>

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
// ("status.mapPoint"), and, while the world's data comes from others (an
// imported city), whose it is ("status.attribution"). They follow the
// controller and the view.
class CSimStatusPanes : public QObject {
    Q_OBJECT

  public:
    CSimStatusPanes(const CSimulationController& controller, const CVelmoraView& view,
                    CActionRegistry& actions, QWidget& window);

    QLabel* Simulation() const { return m_simulation; }
    QLabel* MapPoint() const { return m_mapPoint; }
    QLabel* Attribution() const { return m_attribution; }

  private:
    void ShowSimulation();
    QString SpeedText() const;
    void ShowMapPoint(const QPoint& map);
    void ShowAttribution();

    const CSimulationController& m_controller;
    const CVelmoraView& m_view;
    QLabel* m_simulation;
    QLabel* m_mapPoint;
    QLabel* m_attribution;
    // The folder whose attribution is shown, read again only when it changes.
    std::filesystem::path m_attributedFolder;
    bool m_attributionRead = false;
    int64_t m_shownStep = 0;
    int m_shownCars = 0;
};

} // namespace velmora
