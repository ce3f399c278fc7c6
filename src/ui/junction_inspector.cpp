/*
 * Ties the map's selected junction to a dock panel, a ring on the map and the undoable menu
 * commands that set its light. A change of selection clears the recorded light colours, takes a
 * first sample, shows the dock and refreshes the panel; each simulated step after that adds a
 * sample. Settings chosen in the panel or from the menu both go through Apply(), which pushes one
 * undo command, while a phase chosen by hand goes straight to the controller. The selection and
 * the world can change separately, so the junction number is checked against the world before it
 * is used as an index.
 */
#include "ui/junction_inspector.hpp"

#include <QAction>
#include <QDockWidget>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QUndoStack>
#include <string>
#include <vector>

#include "render/overview_marks.hpp"
#include "signal_undo.hpp"
#include "ui/action_registry.hpp"
#include "ui/junction_panel.hpp"
#include "ui/selection.hpp"
#include "ui/sim_controller.hpp"

namespace velmora {

namespace {

// The Signals menu's commands, one per controller for each of its two
// submenus; names are kept here for the window's table.
// Around the junction's picture, outside where a click selects it.
constexpr double kRingRadius = 34;

// Rows are looked up by the SignalKind value, so their order must follow that enum. Both submenus
// share the text, but each command needs its own registry name.
struct KindAction {
    const char* selected;
    const char* all;
    const char* text;
};
constexpr KindAction kKindActions[kSignalKinds] = {
    {"signals.selected.cycle", "signals.all.cycle", "&Cycle"},
    {"signals.selected.fixed", "signals.all.fixed", "&Fixed"},
    {"signals.selected.actuated", "signals.all.actuated", "&Actuated"},
    {"signals.selected.maxPressure", "signals.all.maxPressure", "Max-&pressure"},
    {"signals.selected.none", "signals.all.none", "&None (no light)"},
    {"signals.selected.manual", "signals.all.manual", "&Manual"},
};

// A negative junction gives the wording for all lights. The name is built from data and size
// together, so it need not end in a null character.
QString UndoText(int junction, const SignalSettings& settings) {
    const QString kind =
        QString::fromUtf8(SignalKindName(settings.kind).data(),
                          static_cast<qsizetype>(SignalKindName(settings.kind).size()));
    return junction < 0 ? CJunctionInspector::tr("Give every light the %1 controller").arg(kind)
                        : CJunctionInspector::tr("Give junction %1 the %2 controller")
                              .arg(junction)
                              .arg(kind);
}

} // namespace

CJunctionInspector::CJunctionInspector(CSimulationController& controller, CSelection& selection,
                                       QUndoStack& undo, CActionRegistry& actions, QWidget& window)
    : CMapOverlay(&window), m_controller(controller), m_selection(selection), m_undo(undo),
      m_panel(new CJunctionPanel), m_dock(new QDockWidget(tr("Junction Inspector"), &window)) {
    // QMainWindow saves and restores a dock's place by its object name, so changing this string
    // loses saved layouts.
    m_dock->setObjectName(QStringLiteral("junctionInspector"));
    auto* scroll = new QScrollArea;
    scroll->setWidget(m_panel);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the horizontal bar off, anything too wide would be cut with no way to reach it, so room
    // is kept for the panel and the vertical bar together.
    scroll->setMinimumWidth(m_panel->minimumWidth() +
                            scroll->verticalScrollBar()->sizeHint().width());
    m_dock->setWidget(scroll);
    actions.AddDock(m_dock);
    CreateActions(actions);
    connect(&selection, &CSelection::Changed, this, &CJunctionInspector::OnSelectionChanged);
    // The same junction under another number keeps its timeline.
    connect(&selection, &CSelection::Renumbered, this, [this] {
        emit OverlayChanged();
        Refresh();
    });
    connect(&controller, &CSimulationController::Stepped, this, &CJunctionInspector::RecordStep);
    connect(&controller, &CSimulationController::WorldChanged, this, &CJunctionInspector::Refresh);
    // The recorded past is of another world, or of other steps.
    connect(&controller, &CSimulationController::WorldReplaced, this,
            [this] { m_timeline.clear(); });
    connect(&controller, &CSimulationController::TimeMoved, this, [this] { m_timeline.clear(); });
    connect(m_dock, &QDockWidget::visibilityChanged, this, &CJunctionInspector::Refresh);
    connect(m_panel, &CJunctionPanel::SettingsChosen, this,
            [this](const SignalSettings& settings) { Apply(m_selection.Junction(), settings); });
    // The light may have stopped being manual since the panel was last filled, so this is asked of
    // the world again before the phase is set.
    connect(m_panel, &CJunctionPanel::PhaseChosen, this, [this](int phase) {
        const int junction = m_selection.Junction();
        if (junction >= 0 && m_controller.World().LightIsManual(junction)) {
            m_controller.SetPhase(junction, phase);
        }
    });
}

void CJunctionInspector::CreateActions(CActionRegistry& actions) {
    actions.Adopt("signals.showInspector", m_dock->toggleViewAction(),
                  tr("Show or hide the panel that shows the selected junction and its light"));
    const CSelection& selection = m_selection;
    const CSimulationController& controller = m_controller;
    // The predicate is kept after this function returns. Its captures refer to the selection and
    // controller objects themselves, not to the local names, so both must outlive the action. A
    // kind of -1 marks a junction without a light.
    const auto junctionLit = [&selection, &controller] {
        const int j = selection.Junction();
        return j >= 0 && j < static_cast<int>(controller.World().m_junctions.size()) &&
               controller.World().m_junctions[static_cast<std::size_t>(j)].kind != -1;
    };
    for (int k = 0; k < kSignalKinds; ++k) {
        const KindAction& names = kKindActions[k];
        // Apart from the kind, the settings keep their defaults, which are the "usual settings" of
        // the prompts. Each lambda below holds its own copy.
        SignalSettings settings;
        settings.kind = static_cast<SignalKind>(k);
        QAction* one = actions.Add({.name = names.selected,
                                    .text = names.text,
                                    .prompt = "Give the selected junction's light this controller, "
                                              "with its usual settings",
                                    .enabledWhen = junctionLit});
        connect(one, &QAction::triggered, this,
                [this, settings] { Apply(m_selection.Junction(), settings); });
        QAction* all = actions.Add(
            {.name = names.all,
             .text = names.text,
             .prompt = "Give every junction's light this controller, with its usual settings"});
        connect(all, &QAction::triggered, this, [this, settings] { Apply(-1, settings); });
    }
}

// Collects the lights that would really change and pushes them as one undo step; returns false
// when nothing was pushed. A negative junction means every light here, while from the selection it
// means none, so callers that pass the selection must first make sure there is one.
bool CJunctionInspector::Apply(int junction, const SignalSettings& settings) {
    const CWorld& world = m_controller.World();
    CSignalUndo::Controllers after;
    const int count = static_cast<int>(world.m_junctions.size());
    // One loop serves both cases: with 10 junctions, -1 runs over 0 to 9 and 7 runs over 7 alone.
    // A number past the end is dropped by the test against count.
    for (int j = junction < 0 ? 0 : junction; j < (junction < 0 ? count : junction + 1); ++j) {
        if (j < count && world.m_junctions[static_cast<std::size_t>(j)].kind != -1 &&
            world.Signals().At(j).settings != settings) {
            after.emplace_back(j, settings);
        }
    }
    // An empty list would leave an undo step that does nothing, and settings with a fault must not
    // reach the world.
    if (after.empty() || !SignalSettingsFault(settings).empty()) {
        return false;
    }
    // The stack takes ownership of the command and calls its redo() at once, so nothing more is
    // needed here to carry it out.
    m_undo.push(new CSignalUndo(m_controller, after, UndoText(junction, settings)));
    return true;
}

void CJunctionInspector::DrawOverlay(QPainter& painter, const QRect& /*area*/,
                                     const CVelmoraView& /*view*/) {
    const int junction = m_selection.Junction();
    const auto& junctions = m_controller.World().m_junctions;
    if (junction < 0 || junction >= static_cast<int>(junctions.size())) {
        return;
    }
    const Junction& j = junctions[static_cast<std::size_t>(junction)];
    const QPointF centre(j.x, j.y);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The wide dark ring goes first and the blue one over it, which leaves (6 - 3.5) / 2 = 1.25
    // units of dark edge on each side, so the ring stands out on light and dark ground.
    painter.setPen(QPen(QColor(0, 0, 0, 160), 6));
    painter.drawEllipse(centre, kRingRadius, kRingRadius);
    painter.setPen(QPen(QColor(0x1c, 0x4f, 0xd6), 3.5));
    painter.drawEllipse(centre, kRingRadius, kRingRadius);
    painter.restore();
}

// The order matters: the old colours go before the new junction's first sample, and the dock is
// shown before Refresh(), which does nothing for a hidden dock.
void CJunctionInspector::OnSelectionChanged() {
    emit OverlayChanged();
    m_timeline.clear();
    if (m_selection.Junction() >= 0) {
        RecordStep();
        m_dock->show();
    }
    Refresh();
}

// Runs whether or not the dock is hidden, so the timeline has no holes when the panel is shown
// again. The oldest sample goes once there are more than kTimelineSteps.
void CJunctionInspector::RecordStep() {
    const int junction = m_selection.Junction();
    const auto& junctions = m_controller.World().m_junctions;
    if (junction < 0 || junction >= static_cast<int>(junctions.size())) {
        return;
    }
    m_timeline.push_back(
        COverviewMarks::LightColour(junctions[static_cast<std::size_t>(junction)]));
    if (m_timeline.size() > static_cast<std::size_t>(kTimelineSteps)) {
        m_timeline.pop_front();
    }
}

// A hidden panel is not kept up to date; it catches up when shown.
void CJunctionInspector::Refresh() {
    if (m_dock->isHidden()) {
        return;
    }
    const int junction = m_selection.Junction();
    // After a change of world the selection may still hold a number the new world lacks; that
    // counts as no selection.
    if (junction < 0 || junction >= static_cast<int>(m_controller.World().m_junctions.size())) {
        m_panel->ShowNoJunction();
        return;
    }
    m_panel->ShowJunction(m_controller.World(), junction, m_timeline);
}

} // namespace velmora
