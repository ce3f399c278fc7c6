#include "ui/car_inspector.hpp"

#include <QAction>
#include <QFileDialog>
#include <QInputDialog>
#include <QPainter>
#include <QSaveFile>
#include <QScrollBar>
#include <algorithm>

#include "app_base/modal_runner.hpp"
#include "render/car_placement.hpp"
#include "ui/inspector_dock.hpp"

namespace velmora {

CCarInspector::CCarInspector(const CWorld& world, CVelmoraView& view, CInspectorDock& dock,
                             const InspectActions& actions, QObject* parent)
    : QObject(parent), m_world(world), m_view(view), m_dock(dock), m_actions(actions) {
    setObjectName(QStringLiteral("carInspector"));
    connect(&view, &CVelmoraView::Stepped, this, &CCarInspector::OnStepped);
    connect(&view, &CVelmoraView::WorldChanged, this, &CCarInspector::OnWorldChanged);
    connect(&view, &CVelmoraView::CarClicked, this, &CCarInspector::OnCarClicked);
    connect(&view, &CVelmoraView::CarRemoved, this, &CCarInspector::OnCarRemoved);
    // Another world has other cars: the selection goes.
    connect(&view, &CVelmoraView::WorldReplaced, this, [this] { Select(-1); });
    connect(&view, &CVelmoraView::ToolChanged, this, [this](CVelmoraView::ToolMode tool) {
        m_actions.selectCar->setChecked(tool == CVelmoraView::ToolSelectCar);
    });
    // The action follows the view's tool: it only asks the view to toggle.
    connect(m_actions.selectCar, &QAction::triggered, this, [this] {
        m_actions.selectCar->setChecked(m_view.Tool() == CVelmoraView::ToolSelectCar);
        m_view.OnSelectCar();
    });
    connect(m_actions.showInspector, &QAction::toggled, &m_dock, &QWidget::setVisible);
    // A hidden panel is not kept up to date; it catches up when shown.
    connect(&m_dock, &QDockWidget::visibilityChanged, this, [this] {
        const bool shown = !m_dock.isHidden();
        m_actions.showInspector->setChecked(shown);
        if (shown) {
            m_dock.ShowHistory(m_history, m_language);
            Refresh();
        }
    });
    connect(m_actions.follow, &QAction::toggled, this, [this](bool on) {
        if (on) {
            CentreOnSelected();
        }
    });
    for (QAction* toggle : {m_actions.showRules, m_actions.carNumbers}) {
        connect(toggle, &QAction::toggled, this, &CCarInspector::Repaint);
    }
    connect(m_actions.colourByReason, &QAction::toggled, this, &CCarInspector::SetColourByReason);
    connect(m_actions.goToCar, &QAction::triggered, this, &CCarInspector::GoToCar);
    connect(m_actions.russianLog, &QAction::triggered, this,
            [this] { SetLanguage(LogLanguage::kRussian); });
    connect(m_actions.englishLog, &QAction::triggered, this,
            [this] { SetLanguage(LogLanguage::kEnglish); });
    connect(m_actions.exportLog, &QAction::triggered, this, &CCarInspector::ChooseExportFile);
    connect(&m_dock, &CInspectorDock::CarLinkActivated, this, &CCarInspector::Select);
    connect(&m_dock, &CInspectorDock::ExportRequested, this, &CCarInspector::ChooseExportFile);
    m_view.SetOverlay([this](QPainter& painter, const QRect& area) { DrawOverlay(painter, area); });
    m_actions.exportLog->setEnabled(false);
}

void CCarInspector::Select(int car) {
    m_selected = car >= 0 && car < m_world.m_cars.size() ? car : -1;
    m_history.Clear();
    if (m_selected >= 0) {
        m_history.Start(m_world.m_cars[m_selected], m_world.StepNumber());
        m_dock.show();
        m_dock.raise();
    }
    m_actions.exportLog->setEnabled(m_selected >= 0);
    m_dock.ShowHistory(m_history, m_language);
    Refresh();
    if (m_actions.follow->isChecked()) {
        CentreOnSelected();
    }
}

void CCarInspector::OnCarClicked(int car) {
    Select(car);
}

// Numbers shift down behind a removed car; the selection moves with its car.
void CCarInspector::OnCarRemoved(int car) {
    if (m_selected == car) {
        Select(-1);
        return;
    }
    if (m_selected > car) {
        --m_selected;
    }
    Refresh();
}

// Every step goes into the history; the explanations wait for the end of
// the tick, since only its last step is shown.
void CCarInspector::OnStepped() {
    if (m_selected >= 0) {
        m_history.Add(m_world.m_cars[m_selected], m_world.StepNumber());
        if (!m_dock.isHidden()) {
            m_dock.AddStep(m_history, m_language);
        }
    }
}

void CCarInspector::OnWorldChanged() {
    Refresh();
    if (m_selected >= 0 && m_actions.follow->isChecked()) {
        CentreOnSelected();
    }
}

// Explains only what is on show: the selected car, and every car while the
// badges are on.
void CCarInspector::Refresh() {
    if (m_actions.colourByReason->isChecked()) {
        ExplainEveryCar();
    }
    if (m_selected < 0) {
        m_explanation = {};
        m_dock.ShowNoCar();
        return;
    }
    m_explanation = m_actions.colourByReason->isChecked() ? m_everyCar[m_selected]
                                                          : ExplainCar(m_world, m_selected);
    if (!m_dock.isHidden()) {
        m_dock.ShowCar(m_world, m_selected, m_explanation, m_language);
    }
}

void CCarInspector::ExplainEveryCar() {
    ExplainAll(m_world, m_everyCar);
    m_counts = CountReasons(m_everyCar);
}

void CCarInspector::SetColourByReason(bool on) {
    if (on) {
        ExplainEveryCar();
    } else {
        m_everyCar.clear();
        m_everyCar.shrink_to_fit();
        m_counts = {};
    }
    Repaint();
}

void CCarInspector::SetLanguage(LogLanguage language) {
    m_language = language;
    m_view.SetLogLanguage(language);
    m_dock.ShowHistory(m_history, m_language);
    Refresh();
}

void CCarInspector::CentreOnSelected() {
    if (m_selected < 0) {
        return;
    }
    const CarPlacement place = PlacementOf(m_world.m_cars[m_selected], m_world.m_junctions);
    m_view.CentreOn(QPoint(place.cx, place.cy));
}

void CCarInspector::GoToCar() {
    const int cars = m_world.m_cars.size();
    if (cars == 0) {
        ShowMessage(m_view.window(), QStringLiteral("There are no cars to go to."));
        return;
    }
    QInputDialog dialog(m_view.window());
    dialog.setWindowTitle(QStringLiteral("Go to car"));
    dialog.setLabelText(QStringLiteral("Car number (0 to %1):").arg(cars - 1));
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setIntRange(0, cars - 1);
    dialog.setIntValue(std::max(m_selected, 0));
    if (RunModal(dialog) != QDialog::Accepted) {
        return;
    }
    Select(dialog.intValue());
    CentreOnSelected();
    Repaint();
}

bool CCarInspector::ExportLog(const QString& path, QString& error) const {
    if (m_selected < 0) {
        error = QStringLiteral("No car is selected.");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    const std::string text = m_history.Text(m_language);
    if (file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

void CCarInspector::ChooseExportFile() {
    if (m_selected < 0) {
        return;
    }
    QFileDialog dialog(m_view.window(), QStringLiteral("Export log"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Text files (*.txt);;All Files (*)"));
    dialog.selectFile(QStringLiteral("car-%1-log.txt").arg(m_selected));
    if (RunModal(dialog) != QDialog::Accepted) {
        return;
    }
    const QString path = dialog.selectedFiles().value(0);
    QString error;
    if (!ExportLog(path, error)) {
        ShowMessage(m_view.window(),
                    QStringLiteral("Cannot export the log to %1.\n%2").arg(path, error));
    }
}

void CCarInspector::Repaint() {
    m_view.viewport()->update();
}

void CCarInspector::DrawOverlay(QPainter& painter, const QRect& area) {
    const bool colour = m_actions.colourByReason->isChecked();
    if (colour) {
        DrawReasonBadges(painter, m_world, m_everyCar, area);
    }
    if (m_actions.carNumbers->isChecked()) {
        DrawCarNumbers(painter, m_world, area, m_selected);
    }
    if (m_selected >= 0) {
        if (m_actions.showRules->isChecked()) {
            DrawRules(painter, m_world, m_selected);
        }
        DrawSelection(painter, m_world, m_selected, m_explanation.blocker);
    }
    if (colour) {
        DrawReasonLegend(painter, m_view.ToMap(QPoint(10, 10)), m_counts);
    }
}

} // namespace velmora
