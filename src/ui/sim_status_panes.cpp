/*
 * Turns signals from the simulation controller and the map view into the text of three labels: the
 * run's state, the map pixel under the pointer and the source of the street data. Each slot builds
 * its whole text afresh instead of patching the old one, so the order in which signals arrive does
 * not matter. The step and car count last shown are kept for signals that come in the middle of a
 * step.
 */
#include "ui/sim_status_panes.hpp"

#include <QLabel>
#include <QLocale>

#include "sim/world.hpp"
#include "ui/action_registry.hpp"
#include "ui/sim_controller.hpp"
#include "ui/sim_speed.hpp"
#include "ui/velmora_view.hpp"
#include "ui/world_attribution.hpp"

namespace velmora {

CSimStatusPanes::CSimStatusPanes(const CSimulationController& controller, const CVelmoraView& view,
                                 CActionRegistry& actions, QWidget& window)
    : QObject(&window), m_controller(controller), m_view(view), m_simulation(new QLabel(&window)),
      m_mapPoint(new QLabel(&window)), m_attribution(new QLabel(&window)) {
    m_mapPoint->setToolTip(tr("The map pixel under the pointer, as the road-graph file counts"));
    actions.AddWidget("status.simulation", m_simulation);
    actions.AddWidget("status.mapPoint", m_mapPoint);
    m_attribution->setToolTip(tr("Whose data this world's streets are made of"));
    m_attribution->setVisible(false);
    actions.AddWidget("status.attribution", m_attribution);
    connect(&controller, &CSimulationController::RunningChanged, this,
            &CSimStatusPanes::ShowSimulation);
    connect(&controller, &CSimulationController::SpeedChanged, this,
            &CSimStatusPanes::ShowSimulation);
    connect(&controller, &CSimulationController::WorldChanged, this,
            &CSimStatusPanes::ShowSimulation);
    connect(&controller, &CSimulationController::WorldChanged, this,
            &CSimStatusPanes::ShowAttribution);
    connect(&view, &CVelmoraView::ZoomChanged, this, &CSimStatusPanes::ShowSimulation);
    connect(&view, &CVelmoraView::PointerOnMap, this, &CSimStatusPanes::ShowMapPoint);
    // Signals tell only of changes, so the first texts are filled in by hand.
    ShowSimulation();
    ShowAttribution();
}

void CSimStatusPanes::ShowSimulation() {
    const QLocale locale;
    // While a step is being taken, the step shown last.
    if (!m_controller.IsStepping()) {
        // Zooming or a new speed can call this while the worker is changing the world, and reading
        // it then would race with the step.
        m_shownStep = m_controller.World().StepNumber();
        m_shownCars = m_controller.World().m_cars.size();
    }
    const int cars = m_shownCars;
    const QStringList parts = {
        m_controller.IsRunning() ? tr("Running") : tr("Stopped"),
        tr("Step %1").arg(locale.toString(static_cast<qlonglong>(m_shownStep))),
        cars == 1 ? tr("1 car") : tr("%1 cars").arg(locale.toString(cars)),
        SpeedText(),
        tr("%1%").arg(qRound(m_view.Zoom() * 100)),
    };
    m_simulation->setText(parts.join(QStringLiteral("  ·  ")));
}

// The chosen speed, and the rate really achieved while the run falls behind it.
QString CSimStatusPanes::SpeedText() const {
    const QString speed = QString::fromUtf8(kSimSpeeds[m_controller.Speed()].label);
    // The rate counts steps over the time between the oldest and newest sample: 30 steps in 2000
    // ms read as 15 steps/s.
    if (!m_controller.IsRunning() || !m_controller.IsBehind()) {
        return speed;
    }
    const int rate = qRound(m_controller.RealRate());
    return tr("%1 · %2 steps/s").arg(speed, QLocale().toString(rate));
}

void CSimStatusPanes::ShowAttribution() {
    const std::filesystem::path& folder = m_controller.World().m_sourceFolder;
    // WorldChanged comes with each step shown, so the attribution is worked out again only for
    // another folder. The flag lets the first call through even when the folder is empty and so
    // equals the unset path.
    if (m_attributionRead && folder == m_attributedFolder) {
        return;
    }
    m_attributionRead = true;
    m_attributedFolder = folder;
    const QString text = WorldAttribution(m_controller.World());
    m_attribution->setText(text);
    m_attribution->setVisible(!text.isEmpty());
}

void CSimStatusPanes::ShowMapPoint(const QPoint& map) {
    m_mapPoint->setText(tr("Map %1, %2").arg(map.x()).arg(map.y()));
}

} // namespace velmora
