#pragma once

#include <QObject>

class QDockWidget;
class QMainWindow;
class QMenu;

namespace velmora {

class CVelmoraView;

class CCityMonitor;
class CLightStrip;
class CStatisticsPanel;

// Docks that picture the whole city over time, fed after every step.
class CCityPanels : public QObject {
    Q_OBJECT

  public:
    // The docks start hidden; their show/hide actions go into `menu`.
    CCityPanels(QMainWindow& frame, CVelmoraView& view, CCityMonitor& monitor, QMenu& menu);

    CLightStrip& LightStrip() const { return *m_lightStrip; }
    QDockWidget* LightDock() const { return m_lightDock; }
    CStatisticsPanel& Statistics() const { return *m_statistics; }
    QDockWidget* StatisticsDock() const { return m_statisticsDock; }

  private:
    QDockWidget* AddDock(QMainWindow& frame, QMenu& menu, const QString& title, const QString& name,
                         QWidget* content);

    CLightStrip* m_lightStrip = nullptr;
    QDockWidget* m_lightDock = nullptr;
    CStatisticsPanel* m_statistics = nullptr;
    QDockWidget* m_statisticsDock = nullptr;
};

} // namespace velmora
