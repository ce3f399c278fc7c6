#include "ui/sim_status_panes.hpp"

#include <QLabel>
#include <QLocale>
#include <QStatusBar>

#include "sim/world.hpp"
#include "ui/sim_speed.hpp"

namespace velmora {

CSimStatusPanes::CSimStatusPanes(QStatusBar& bar) : QObject(&bar) {
    m_simulation = AddPane(bar, 0);
    m_mapPoint = AddPane(bar, 1);
    m_mapPoint->setToolTip(tr("The map pixel under the pointer, as the road-graph file counts"));
    m_recording = AddPane(bar, 2);
    m_recording->setText(tr("● REC"));
    m_recording->setStyleSheet(QStringLiteral("color: #d01c1c; font-weight: bold;"));
    m_recording->setToolTip(tr("A video is being recorded"));
    m_recording->hide();
}

// Sunken panes like the lock keys'.
QLabel* CSimStatusPanes::AddPane(QStatusBar& bar, int index) {
    auto* pane = new QLabel(&bar);
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    pane->setAlignment(Qt::AlignCenter);
    pane->setContentsMargins(4, 0, 4, 0);
    bar.insertPermanentWidget(index, pane);
    return pane;
}

void CSimStatusPanes::ShowSimulation(const CWorld& world, bool running, int speed, double zoom) {
    const QLocale locale;
    const int cars = world.m_cars.size();
    const QStringList parts = {
        running ? tr("Running") : tr("Stopped"),
        tr("Step %1").arg(locale.toString(static_cast<qlonglong>(world.StepNumber()))),
        cars == 1 ? tr("1 car") : tr("%1 cars").arg(locale.toString(cars)),
        QString::fromUtf8(kSimSpeeds[speed].label),
        tr("%1%").arg(qRound(zoom * 100)),
    };
    m_simulation->setText(parts.join(QStringLiteral("  ·  ")));
}

void CSimStatusPanes::ShowMapPoint(const QPoint& map) {
    m_mapPoint->setText(tr("Map %1, %2").arg(map.x()).arg(map.y()));
}

void CSimStatusPanes::ShowRecording(bool recording) {
    m_recording->setVisible(recording);
}

} // namespace velmora
