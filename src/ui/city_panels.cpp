#include "ui/city_panels.hpp"

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QScrollArea>

#include "ui/light_strip.hpp"
#include "ui/statistics_panel.hpp"
#include "ui/velmora_view.hpp"

namespace velmora {

CCityPanels::CCityPanels(QMainWindow& frame, CVelmoraView& view, CCityMonitor& monitor, QMenu& menu)
    : QObject(&frame), m_lightStrip(new CLightStrip(view.World())),
      m_statistics(new CStatisticsPanel(monitor)) {
    auto* scroll = new QScrollArea;
    scroll->setWidget(m_lightStrip);
    scroll->setWidgetResizable(true);
    m_lightDock =
        AddDock(frame, menu, tr("Light Phases"), QStringLiteral("lightPhasesDock"), scroll);
    connect(&view, &CVelmoraView::Stepped, m_lightStrip, &CLightStrip::RecordStep);
    connect(&view, &CVelmoraView::WorldReplaced, m_lightStrip, &CLightStrip::Reset);
    m_statisticsDock =
        AddDock(frame, menu, tr("Statistics"), QStringLiteral("statisticsDock"), m_statistics);
}

QDockWidget* CCityPanels::AddDock(QMainWindow& frame, QMenu& menu, const QString& title,
                                  const QString& name, QWidget* content) {
    auto* dock = new QDockWidget(title, &frame);
    dock->setObjectName(name);
    dock->setWidget(content);
    frame.addDockWidget(Qt::BottomDockWidgetArea, dock);
    dock->hide();
    QAction* toggle = dock->toggleViewAction();
    toggle->setStatusTip(tr("Show or hide the %1 panel").arg(title));
    menu.addAction(toggle);
    return dock;
}

} // namespace velmora
