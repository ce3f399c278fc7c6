/*
 * Explains the selected car in a dock panel and in drawings over the map. Selection and time
 * changes restart the recorded history, each step is noted cheaply, and the panel and explanations
 * are brought up to date only when the world is reported changed. Refresh is the common end of
 * these paths: it fills m_explanation, and m_everyCar while the reason badges are on, and the two
 * drawing methods read those results without computing them again. Exports and the whole-history
 * view use either the recorded history or a re-run of the simulation, for which the clock is
 * stopped.
 */
#include "ui/car_inspector.hpp"

#include <QAction>
#include <QFileDialog>
#include <QInputDialog>
#include <QPainter>
#include <algorithm>

#include "app_base/file_folder.hpp"
#include "app_base/modal_runner.hpp"
#include "app_base/save_file.hpp"
#include "render/car_placement.hpp"
#include "render/scene_renderer.hpp"
#include "ui/action_registry.hpp"
#include "ui/inspector_dock.hpp"
#include "ui/selection.hpp"
#include "ui/sim_controller.hpp"
#include "ui/velmora_view.hpp"

namespace velmora {

// The window owns both this object and the dock. The actions have to exist before the signals are
// connected, because the handlers read their checked state, as Refresh does with m_colourByReason.
CCarInspector::CCarInspector(CSimulationController& controller, CSelection& selection,
                             CVelmoraView& view, CActionRegistry& actions, QWidget& window)
    : CMapOverlay(&window), m_controller(controller), m_world(controller.World()),
      m_selection(selection), m_view(view), m_window(window), m_dock(new CInspectorDock(&window)) {
    setObjectName(QStringLiteral("carInspector.overlay"));
    actions.AddDock(m_dock);
    CreateActions(actions);
    connect(&controller, &CSimulationController::Stepped, this, &CCarInspector::OnStepped);
    connect(&controller, &CSimulationController::WorldChanged, this,
            &CCarInspector::OnWorldChanged);
    // A stopped run is shown whole at once, whenever it stops.
    connect(&controller, &CSimulationController::RunningChanged, this, [this](bool running) {
        if (!running) {
            OnWorldChanged();
        }
    });
    connect(&selection, &CSelection::Changed, this, &CCarInspector::OnSelectionChanged);
    // Connected after the selection, which follows its car to the new step first.
    connect(&controller, &CSimulationController::TimeMoved, this, &CCarInspector::RestartHistory);
    // Only the explanation is redone after a renumbering; the recorded history is kept.
    connect(&selection, &CSelection::Renumbered, this, &CCarInspector::Refresh);
    // A hidden panel is not kept up to date; it catches up when shown.
    connect(m_dock, &QDockWidget::visibilityChanged, this, [this] {
        // The signal also comes when the dock is merely covered by another tab. isHidden stays
        // false then, so the action remains checked and the panel is still kept up to date.
        const bool shown = !m_dock->isHidden();
        m_showInspector->setChecked(shown);
        if (shown) {
            // OnWorldChanged skips a hidden panel, so the steps noted meanwhile are written in
            // full here.
            m_dock->ShowHistory(m_history, m_language);
            Refresh();
        }
    });
    // A link in the panel goes through the selection like any other choice, so its Changed signal
    // brings the new car back to this class.
    connect(m_dock, &CInspectorDock::CarLinkActivated, &selection, &CSelection::SelectCar);
    connect(m_dock, &CInspectorDock::ExportRequested, this, [this] { ChooseExportFile(false); });
    connect(m_dock, &CInspectorDock::WholeHistoryRequested, this, &CCarInspector::ShowWholeHistory);
}

void CCarInspector::CreateActions(CActionRegistry& actions) {
    // The enabledWhen lambdas run after this function has returned. They refer to the selection
    // object itself, not to a local copy, so it must outlive the actions.
    const CSelection& selection = m_selection;
    const ActionSpec specs[] = {
        {.name = "inspect.selectCar",
         .text = "Select car",
         .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
         .prompt = "Click a car to see why it does what it does; click empty ground to clear",
         .checkable = true},
        {.name = "inspect.showInspector",
         .text = "Car inspector",
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_I)},
         .prompt = "Show or hide the panel that explains the selected car",
         .checkable = true},
        {.name = "inspect.follow",
         .text = "Follow",
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_F)},
         .prompt = "Keep the selected car in the middle of the view as it drives",
         .checkable = true},
        {.name = "inspect.showRules",
         .text = "Show the rules",
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_R)},
         .prompt = "Draw the distances the selected car's inputs test: approach zone, stop "
                   "line, gap, held junction",
         .checkable = true},
        {.name = "inspect.carNumbers",
         .text = "Car numbers",
         .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)},
         .prompt = "Show every car's number on the map",
         .checkable = true},
        {.name = "inspect.colourByReason",
         .text = "Colour by reason",
         .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
         .prompt = "Mark every car with a badge in the colour of its reason, with a legend",
         .checkable = true},
        {.name = "inspect.goToCar",
         .text = "Go to car…",
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_G)},
         .prompt = "Select a car by its number and scroll to it"},
        {.name = "log.russian",
         .text = "Russian",
         .keys = {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R)},
         .prompt = "Show the logs in Russian, as the cars write them",
         .checkable = true,
         .group = "log.language"},
        {.name = "log.english",
         .text = "English",
         .keys = {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E)},
         .prompt = "Show the logs in English",
         .checkable = true,
         .group = "log.language"},
        {.name = "inspect.exportLog",
         .text = "Export log…",
         .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
         .prompt = "Save the selected car's log, grouped by step, as a UTF-8 text file",
         .enabledWhen = [&selection] { return selection.Car() >= 0; }},
        {.name = "inspect.exportHistory",
         .text = "Export whole history…",
         .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H)},
         .prompt = "Save the selected car's whole history, re-run exactly from the timeline, as "
                   "a UTF-8 text file",
         .enabledWhen = [&selection] { return selection.Car() >= 0; }},
    };
    for (const ActionSpec& spec : specs) {
        actions.Add(spec);
    }
    // The lookups go by name, so these strings must match the specs above, and the specs must have
    // been added first.
    m_showInspector = actions.Action("inspect.showInspector");
    m_showRules = actions.Action("inspect.showRules");
    m_carNumbers = actions.Action("inspect.carNumbers");
    m_colourByReason = actions.Action("inspect.colourByReason");

    // The action follows the view's tool: it only asks the view to toggle.
    QAction* selectCar = actions.Action("inspect.selectCar");
    connect(&m_view, &CVelmoraView::ToolChanged, selectCar,
            [selectCar](auto tool) { selectCar->setChecked(tool == CVelmoraView::ToolSelectCar); });
    connect(selectCar, &QAction::triggered, this, [this, selectCar] {
        // A click has already flipped the check mark. It is put back to what the view's tool says,
        // and ToolChanged sets it again if the view really switches: with another tool active, the
        // click checks the action, this line unchecks it, and the tool change checks it once more.
        selectCar->setChecked(m_view.Tool() == CVelmoraView::ToolSelectCar);
        m_view.OnSelectCar();
    });
    // Together with the visibilityChanged handler this ties the action and the dock both ways. It
    // cannot loop, since toggled is emitted only when the state really changes.
    connect(m_showInspector, &QAction::toggled, m_dock, &QWidget::setVisible);
    QAction* follow = actions.Action("inspect.follow");
    connect(follow, &QAction::toggled, &m_selection, &CSelection::SetFollowed);
    connect(&m_selection, &CSelection::FollowedChanged, follow, &QAction::setChecked);
    // These two need no data prepared, so a redraw is enough; the reason badges go through
    // SetColourByReason, which has to explain the cars first.
    for (QAction* toggle : {m_showRules, m_carNumbers}) {
        connect(toggle, &QAction::toggled, this, &CMapOverlay::OverlayChanged);
    }
    connect(m_colourByReason, &QAction::toggled, this, &CCarInspector::SetColourByReason);
    connect(actions.Action("inspect.goToCar"), &QAction::triggered, this, &CCarInspector::GoToCar);
    m_russian = actions.Action("log.russian");
    m_english = actions.Action("log.english");
    // The languages listen to triggered and not to toggled, because SetLanguage itself calls
    // setChecked and would otherwise be entered again.
    connect(m_russian, &QAction::triggered, this, [this] { SetLanguage(LogLanguage::kRussian); });
    connect(m_english, &QAction::triggered, this, [this] { SetLanguage(LogLanguage::kEnglish); });
    // This sets only the check mark and does not run SetLanguage, so m_language and the view have
    // to start out in Russian too.
    m_russian->setChecked(true);
    connect(actions.Action("inspect.exportLog"), &QAction::triggered, this,
            [this] { ChooseExportFile(false); });
    connect(actions.Action("inspect.exportHistory"), &QAction::triggered, this,
            [this] { ChooseExportFile(true); });
}

// Another car, or none: its history starts from the steps still in its log,
// and the panel opens on it.
void CCarInspector::OnSelectionChanged() {
    // The dock is shown before the history restarts, so that Refresh finds it open and writes the
    // car into it. Clearing the selection leaves the dock as it is.
    if (m_selection.Car() >= 0) {
        m_dock->show();
        m_dock->raise();
    }
    RestartHistory();
}

// The steps before the one shown are those the car's log holds now.
void CCarInspector::RestartHistory() {
    const int car = m_selection.Car();
    // Start clears as well, but with no car selected it is not called, and the old car's steps
    // would stay in the panel.
    m_history.Clear();
    if (car >= 0) {
        m_history.Start(m_world.m_cars[car], m_world.StepNumber());
    }
    m_dock->ShowHistory(m_history, m_language);
    Refresh();
    // Refresh asks for a redraw only when the blocker changes, but another car's marks have to be
    // drawn even if both have the same blocker.
    emit OverlayChanged();
}

// Every step is noted in the history; the panel and the explanations wait
// for the screen's refresh, since only its last step is shown.
void CCarInspector::OnStepped() {
    if (const int car = m_selection.Car(); car >= 0) {
        m_history.Note(m_world.m_cars[car], m_world.StepNumber());
    }
}

void CCarInspector::OnWorldChanged() {
    if (!m_dock->isHidden()) {
        m_dock->ShowNewSteps(m_history, m_language, m_controller.IsRunning());
    }
    Refresh();
}

// Explains only what is on show: the selected car, and every car while the
// badges are on.
void CCarInspector::Refresh() {
    // This comes first because the selected car's explanation is taken from m_everyCar while the
    // badges are on; otherwise it would be one update behind.
    if (m_colourByReason->isChecked()) {
        ExplainEveryCar();
    }
    const int blocker = m_explanation.blocker;
    const int car = m_selection.Car();
    if (car < 0) {
        m_explanation = {};
        m_dock->ShowNoCar();
    } else {
        m_explanation = m_colourByReason->isChecked() ? m_everyCar[car] : ExplainCar(m_world, car);
        if (!m_dock->isHidden()) {
            m_dock->ShowCar(m_world, car, m_explanation, m_language);
        }
    }
    // The blocker is drawn with the selection, so a change from car 12 to car 15 needs a redraw,
    // while a new reason with the same blocker changes only the panel.
    if (m_explanation.blocker != blocker) {
        emit OverlayChanged();
    }
}

void CCarInspector::ExplainEveryCar() {
    ExplainAll(m_world, m_everyCar);
    // The legend's counts are taken from the list just filled, so badges and legend describe the
    // same moment.
    m_counts = CountReasons(m_everyCar);
}

// The list must be filled before the redraw is requested, since DrawOverlay passes it straight to
// the badges. When switched off, clear alone would keep the capacity, so shrink_to_fit asks for
// the memory back.
void CCarInspector::SetColourByReason(bool on) {
    if (on) {
        ExplainEveryCar();
    } else {
        m_everyCar.clear();
        m_everyCar.shrink_to_fit();
        m_counts = {};
    }
    emit OverlayChanged();
}

void CCarInspector::SetLanguage(LogLanguage language) {
    m_language = language;
    (language == LogLanguage::kEnglish ? m_english : m_russian)->setChecked(true);
    m_view.SetLogLanguage(language);
    // The history holds records and not finished text, so steps already shown can be written again
    // in the new language.
    m_dock->ShowHistory(m_history, m_language);
    Refresh();
}

void CCarInspector::GoToCar() {
    const int cars = m_world.m_cars.size();
    // Without cars the range below would run from 0 to -1.
    if (cars == 0) {
        ShowMessage(&m_window, QStringLiteral("There are no cars to go to."));
        return;
    }
    QInputDialog dialog(&m_window);
    dialog.setWindowTitle(QStringLiteral("Go to car"));
    dialog.setLabelText(QStringLiteral("Car number (0 to %1):").arg(cars - 1));
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setIntRange(0, cars - 1);
    // With no car selected the number is negative, and the dialog starts at 0.
    dialog.setIntValue(std::max(m_selection.Car(), 0));
    if (RunModal(dialog) != QDialog::Accepted) {
        return;
    }
    m_selection.SelectCar(dialog.intValue());
    const CarPlacement place = PlacementOf(m_world.m_cars[dialog.intValue()], m_world.m_junctions);
    m_view.CentreOn(QPoint(place.cx, place.cy));
}

// Writes either the recorded steps or, with whole set, the re-run history. A false result with an
// empty error means that there is nothing to report; ChooseExportFile then shows no message.
bool CCarInspector::ExportLog(const QString& path, QString& error, bool whole) {
    if (m_selection.Car() < 0) {
        error = QStringLiteral("No car is selected.");
        return false;
    }
    if (!whole) {
        return SaveFile(path, m_history.Text(m_language), error);
    }
    const std::optional<std::vector<CarStepLines>> steps = CollectSelectedHistory();
    if (!steps) {
        error.clear();
        return false;
    }
    return SaveFile(path, StepLinesText(*steps, m_language), error);
}

std::optional<std::vector<CarStepLines>> CCarInspector::CollectSelectedHistory() {
    // A running clock would move the world on under the re-run.
    m_controller.Stop();
    // The clock stays stopped afterwards, whether or not a history comes back.
    return CollectWholeHistoryShowingProgress(m_controller.Simulation(), m_selection.Car(),
                                              &m_window);
}

void CCarInspector::ShowWholeHistory() {
    if (m_selection.Car() < 0) {
        return;
    }
    if (const std::optional<std::vector<CarStepLines>> steps = CollectSelectedHistory()) {
        m_dock->show();
        // The range text is always English, while the log lines follow the chosen language.
        m_dock->ShowWholeHistory(
            *steps, WholeHistoryRangeText(m_controller.Simulation(), LogLanguage::kEnglish),
            m_language);
    }
}

void CCarInspector::ChooseExportFile(bool whole) {
    if (m_selection.Car() < 0) {
        return;
    }
    QFileDialog dialog(&m_window, whole ? QStringLiteral("Export whole history")
                                        : QStringLiteral("Export log"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Text files (*.txt);;All Files (*)"));
    dialog.setDirectory(LastFolder());
    dialog.selectFile(
        (whole ? QStringLiteral("car-%1-history.txt") : QStringLiteral("car-%1-log.txt"))
            .arg(m_selection.Car()));
    if (RunModal(dialog) != QDialog::Accepted) {
        return;
    }
    const QString path = dialog.selectedFiles().value(0);
    // The folder is remembered before saving, so it is offered again even after a failed export.
    RememberFolder(path);
    QString error;
    if (!ExportLog(path, error, whole) && !error.isEmpty()) {
        ShowMessage(&m_window, QStringLiteral("Cannot export the log to %1.\n%2").arg(path, error));
    }
}

// Later drawings cover earlier ones, so the selected car's marks come last and stay on top of
// badges, numbers and stacks.
void CCarInspector::DrawOverlay(QPainter& painter, const QRect& area, const CVelmoraView& view) {
    const bool colour = m_colourByReason->isChecked();
    const int selected = m_selection.Car();
    if (colour) {
        DrawReasonBadges(painter, m_world, m_everyCar, area);
    }
    if (m_carNumbers->isChecked()) {
        DrawCarNumbers(painter, m_world, area, selected);
    }
    // Further out the cars are overview marks, not told apart anyway.
    if (view.Zoom() >= CSceneRenderer::kOverviewScale) {
        DrawCarStacks(painter, FindCarStacks(m_world, area));
    }
    if (selected >= 0) {
        if (m_showRules->isChecked()) {
            DrawRuleMarks(painter, m_world, selected);
        }
        DrawSelection(painter, m_world, selected, m_explanation.blocker);
    }
}

// The legend and the rules' tags read the same at every zoom; the tags leave
// the legend and the numbers of the cars around visible.
void CCarInspector::DrawOnScreen(QPainter& painter, const CVelmoraView& view) {
    std::vector<QRectF> obstacles;
    if (m_colourByReason->isChecked()) {
        // Obstacles are kept in screen coordinates. The legend is drawn in them already, whereas
        // the number boxes below are in map coordinates and have to be mapped.
        obstacles.push_back(DrawReasonLegend(painter, QPoint(10, 10), m_counts));
    }
    const int selected = m_selection.Car();
    if (selected < 0 || !m_showRules->isChecked()) {
        return;
    }
    const QTransform toScreen = view.MapToScreen();
    if (m_carNumbers->isChecked()) {
        const CarPlacement place = PlacementOf(m_world.m_cars[selected], m_world.m_junctions);
        // A square centred on the car limits the search for numbers: with a reach of 200 and a car
        // at (500, 300) it starts at (300, 100) and is 400 wide and high.
        const QRect around(place.cx - kTagReach, place.cy - kTagReach, 2 * kTagReach,
                           2 * kTagReach);
        for (const CarNumberTag& number :
             CarNumberTags(m_world, around, selected, painter.font())) {
            obstacles.push_back(toScreen.mapRect(number.box));
        }
    }
    PaintRuleTags(painter, LayOutRuleTags(m_world, selected, RuleTagFont(painter.font()), toScreen,
                                          obstacles));
}

} // namespace velmora
