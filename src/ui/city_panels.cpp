/*
 * Builds the dock panels for light phases and statistics, gives each a show-or-hide action in the
 * registry and feeds the light strip from the controller's signals.
 */
#include "ui/city_panels.hpp"

#include <QAction>
#include <QDockWidget>

#include "ui/action_registry.hpp"
#include "ui/light_strip.hpp"
#include "ui/sim_controller.hpp"
#include "ui/statistics_panel.hpp"

namespace velmora {

CCityPanels::CCityPanels(CSimulationController& controller, CCityMonitor& monitor,
                         CActionRegistry& actions, QWidget& window)
    : QObject(&window), m_lightStrip(new CLightStrip(controller.World())),
      m_statistics(new CStatisticsPanel(monitor)) {
    m_lightDock = AddDock(actions, window, "panels.lightPhases", tr("Light Phases"),
                          QStringLiteral("lightPhasesDock"), m_lightStrip);
    connect(&controller, &CSimulationController::Stepped, m_lightStrip, &CLightStrip::RecordStep);
    connect(&controller, &CSimulationController::WorldChanged, m_lightStrip,
            [strip = m_lightStrip] { strip->update(); });
    // Steps recorded before a new world or a move in time do not lead up to the step now shown, so
    // the strip starts over.
    connect(&controller, &CSimulationController::WorldReplaced, m_lightStrip, &CLightStrip::Reset);
    connect(&controller, &CSimulationController::TimeMoved, m_lightStrip, &CLightStrip::Reset);
    m_statisticsDock = AddDock(actions, window, "panels.statistics", tr("Statistics"),
                               QStringLiteral("statisticsDock"), m_statistics);
}

// The content comes in without a parent; setWidget hands it to the dock, which the window owns.
QDockWidget* CCityPanels::AddDock(CActionRegistry& actions, QWidget& window, const char* action,
                                  const QString& title, const QString& name, QWidget* content) {
    auto* dock = new QDockWidget(title, &window);
    // QMainWindow saves and restores docks by object name, so the name must be unique and stay
    // untranslated.
    dock->setObjectName(name);
    dock->setWidget(content);
    actions.AddDock(dock);
    actions.Adopt(action, dock->toggleViewAction(), tr("Show or hide the %1 panel").arg(title));
    return dock;
}

} // namespace velmora
