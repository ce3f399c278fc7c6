#pragma once

#include <QObject>

class QDockWidget;
class QWidget;

namespace velmora {

class CActionRegistry;
class CCityMonitor;
class CLightStrip;
class CSimulationController;
class CStatisticsPanel;

// Docks that picture the whole city over time, fed after every step and
// repainted at screen rate: Light
// Phases ("lightPhasesDock") and Statistics ("statisticsDock"), with their
// show/hide actions ("panels.lightPhases", "panels.statistics").
class CCityPanels : public QObject {
    Q_OBJECT

  public:
    CCityPanels(CSimulationController& controller, CCityMonitor& monitor, CActionRegistry& actions,
                QWidget& window);

    CLightStrip& LightStrip() const { return *m_lightStrip; }
    QDockWidget* LightDock() const { return m_lightDock; }
    CStatisticsPanel& Statistics() const { return *m_statistics; }
    QDockWidget* StatisticsDock() const { return m_statisticsDock; }

  private:
    QDockWidget* AddDock(CActionRegistry& actions, QWidget& window, const char* action,
                         const QString& title, const QString& name, QWidget* content);

    CLightStrip* m_lightStrip = nullptr;
    QDockWidget* m_lightDock = nullptr;
    CStatisticsPanel* m_statistics = nullptr;
    QDockWidget* m_statisticsDock = nullptr;
};

} // namespace velmora
