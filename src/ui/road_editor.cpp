/*
 * Turns mouse presses and drags on the map into edits of the road graph, and draws the chosen
 * tool's marks over the map. The viewport's events come through eventFilter to Press, Drag and
 * Release; EditFor makes an edit from the places and the tool, and Make plans it and pushes it on
 * the undo stack, whose redo carries it out. The tool in hand follows its checkable action, whose
 * changes arrive in ChooseTool. The stack is emptied when the world is replaced or moved in time.
 */
#include "ui/road_editor.hpp"

#include <QAction>
#include <QActionGroup>
#include <QMouseEvent>
#include <QPainter>
#include <utility>

#include "edit/graph_queries.hpp"
#include "road_edit_undo.hpp"
#include "sim/hit_test.hpp"
#include "sim/simulation.hpp"
#include "ui/action_registry.hpp"
#include "ui/sim_controller.hpp"
#include "ui/velmora_view.hpp"

namespace velmora {

namespace {

// The dead-end mark's radius and the rubber band's colours.
constexpr int kDeadEndRadius = 18;
const QColor kAccepted(20, 110, 220);
// The dead-end rings use this one too.
const QColor kRefused(220, 30, 30);
// A lattice point's radius on the screen.
constexpr double kLatticeDot = 4;
// Map pixels beyond a new city's last lattice point that the map shows.
constexpr int kLatticeMargin = 120;

} // namespace

CRoadEditor::CRoadEditor(CSimulationController& controller, CVelmoraView& view,
                         CActionRegistry& actions)
    : CMapOverlay(&view), m_controller(controller), m_view(view) {
    CreateActions(actions);
    view.viewport()->installEventFilter(this);
    // Another world, or the same one at another step, may have other roads
    // than the edits on the stack were made for.
    connect(&controller, &CSimulationController::WorldReplaced, this, [this] {
        m_undo.clear();
        m_lattice = edit::FindLattice(m_controller.World().m_junctions);
        // Handed over for OnRestarted to bring back. If no lattice is shown before the next
        // replacement, that one finds m_newCity empty and leaves nothing to bring back.
        m_replacedNewCity = std::exchange(m_newCity, std::nullopt);
    });
    connect(&controller, &CSimulationController::TimeMoved, &m_undo, &QUndoStack::clear);
    m_lattice = edit::FindLattice(controller.World().m_junctions);
    connect(&m_undo, &QUndoStack::indexChanged, this, [this] {
        if (const auto* edit =
                dynamic_cast<const CRoadEditUndo*>(m_undo.command(std::max(0, m_undo.index() - 1)));
            edit != nullptr && edit->CarsRemoved() > 0) {
            const int cars = edit->CarsRemoved();
            emit Notice(cars == 1 ? tr("1 car removed with the road")
                                  : tr("%1 cars removed with the road").arg(cars));
        }
    });
    // The map's tool and an edit tool exclude each other.
    connect(&view, &CVelmoraView::ToolChanged, this, [this](CVelmoraView::ToolMode tool) {
        // A change to ToolNone is passed over: ChooseTool puts the map's tool down after setting
        // m_tool, and must not lose the tool just chosen.
        if (tool != CVelmoraView::ToolNone && m_tool != ToolNone) {
            m_tools->checkedAction()->setChecked(false);
        }
    });
}

void CRoadEditor::CreateActions(CActionRegistry& actions) {
    QAction* undo =
        actions.Add({.name = "edit.undo",
                     .text = "&Undo",
                     .keys = {QKeySequence(Qt::CTRL | Qt::Key_Z)},
                     .prompt = "Take back the last edit of the roads or of a light's controller"});
    QAction* redo = actions.Add({.name = "edit.redo",
                                 .text = "&Redo",
                                 .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                                 .prompt = "Make the edit taken back again"});
    connect(undo, &QAction::triggered, &m_undo, &QUndoStack::undo);
    connect(redo, &QAction::triggered, &m_undo, &QUndoStack::redo);
    // The stack starts empty and signals only changes, so the first state is set by hand.
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(&m_undo, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&m_undo, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);

    const struct {
        ActionSpec spec;
        Tool tool;
    } tools[] = {
        {{.name = "edit.addJunction",
          .text = "Add &Junction",
          .prompt = "Click on the map to put a junction there; on a road, it joins the road",
          .checkable = true,
          .group = "edit.tools"},
         ToolAddJunction},
        {{.name = "edit.drawRoad",
          .text = "Draw &Road",
          .prompt = "Drag from a junction or a point to another to lay a road between them",
          .checkable = true,
          .group = "edit.tools"},
         ToolDrawRoad},
        {{.name = "edit.moveJunction",
          .text = "&Move Junction",
          .prompt = "Drag a junction to another place; its roads follow",
          .checkable = true,
          .group = "edit.tools"},
         ToolMoveJunction},
        {{.name = "edit.delete",
          .text = "&Delete",
          .prompt = "Click a junction or a road to take it away, with the cars on it",
          .checkable = true,
          .group = "edit.tools"},
         ToolDelete},
        {{.name = "edit.splitRoad",
          .text = "&Split Road",
          .prompt = "Click a road to put a new junction on it there",
          .checkable = true,
          .group = "edit.tools"},
         ToolSplit},
    };
    for (const auto& [spec, tool] : tools) {
        QAction* action = actions.Add(spec);
        m_toolActions[tool] = action;
        m_tools = action->actionGroup();
        // Unlike triggered, toggled also comes from setChecked, so Choose and the group's own
        // unchecking reach ChooseTool just as a click does.
        connect(action, &QAction::toggled, this,
                [this, tool](bool chosen) { ChooseTool(tool, chosen); });
    }
    // A second click on the chosen tool puts it down.
    m_tools->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
}

void CRoadEditor::SetLattice(const edit::Lattice& lattice) {
    ShowLattice(lattice);
    // Last, since ShowLattice may have enlarged the scene that is to fit.
    m_view.OnZoomToFit();
}

void CRoadEditor::OnRestarted() {
    // Empty when the replaced world showed no new city's lattice. ShowLattice fills m_newCity
    // again, so a further restart works the same way.
    if (m_replacedNewCity) {
        ShowLattice(*m_replacedNewCity);
    }
}

void CRoadEditor::ShowLattice(const edit::Lattice& lattice) {
    m_lattice = lattice;
    m_newCity = lattice;
    // The map reaches the lattice's far corner, with room for a junction's
    // pictures.
    QSize scene;
    // The larger of each coordinate is kept: points (900, 100) and (300, 700) make a scene of 1020
    // by 820.
    for (const edit::MapPoint& point : lattice.Points()) {
        scene = scene.expandedTo(QSize(point.x + kLatticeMargin, point.y + kLatticeMargin));
    }
    m_view.SetMinimumScene(scene);
    emit OverlayChanged();
}

// Works through the actions, so that their check marks and m_tool stay in step; ChooseTool does
// the rest.
void CRoadEditor::Choose(Tool tool) {
    if (tool != ToolNone) {
        m_toolActions[tool]->setChecked(true);
    } else if (QAction* chosen = m_tools->checkedAction()) {
        chosen->setChecked(false);
    }
}

// Called for the action that goes off and for the one that comes on. When Delete replaces Draw
// Road, the call for Draw Road clears m_tool only if it still holds that tool, so the order of the
// two calls does not matter. Either call also drops a drag under way, without an edit.
void CRoadEditor::ChooseTool(Tool tool, bool chosen) {
    if (!chosen) {
        if (m_tool == tool) {
            m_tool = ToolNone;
        }
    } else {
        m_tool = tool;
        if (tool != ToolNone && m_view.Tool() != CVelmoraView::ToolNone) {
            m_view.PutDownTool();
        }
    }
    m_dragging = false;
    m_refusal.clear();
    if (m_tool == ToolNone) {
        m_view.viewport()->unsetCursor();
    } else {
        m_view.viewport()->setCursor(Qt::CrossCursor);
    }
    emit OverlayChanged();
}

// With a tool in hand, true is returned only for the left-button presses and releases that the
// tool uses, so that the view does not act on them too. Other events, such as painting and the
// wheel, go on to the view.
bool CRoadEditor::eventFilter(QObject* watched, QEvent* event) {
    if (m_tool == ToolNone || watched != m_view.viewport()) {
        return CMapOverlay::eventFilter(watched, event);
    }
    const auto* mouse = dynamic_cast<const QMouseEvent*>(event);
    if (mouse == nullptr) {
        return false;
    }
    const QPoint map = m_view.ToMap(mouse->position().toPoint());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends a quick second click as a double click in place of a press, and it has to edit too.
    case QEvent::MouseButtonDblClick:
        if (mouse->button() == Qt::LeftButton) {
            Press(map);
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (m_dragging) {
            Drag(map);
        }
        break; // the view still shows the pointer's place
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton && m_dragging) {
            Release(map);
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

// A click tool acts at once; the drag tools start their rubber band.
void CRoadEditor::Press(const QPoint& map) {
    if (m_tool == ToolDrawRoad || m_tool == ToolMoveJunction) {
        m_dragging = true;
        m_from = map;
        // With both ends equal this checks nothing, but it clears an old refusal and redraws.
        Drag(map);
        return;
    }
    // The click tools read only the first place.
    Give(EditFor(map, map));
}

// Tries the edit at each move without making it, so that the band's colour and the notice show a
// refusal before the button is let go.
void CRoadEditor::Drag(const QPoint& map) {
    m_to = map;
    const bool wasRefused = !m_refusal.isEmpty();
    m_refusal.clear();
    if (m_to != m_from) {
        if (const auto edit = EditFor(m_from, m_to)) {
            m_refusal =
                QString::fromStdString(edit::Check(m_controller.World().m_junctions, *edit));
        }
    }
    // A reason shown for where the pointer was goes once it no longer holds.
    if (!m_refusal.isEmpty() || wasRefused) {
        // An empty notice takes the old reason away.
        emit Notice(m_refusal);
    }
    emit OverlayChanged();
}

void CRoadEditor::Release(const QPoint& map) {
    m_dragging = false;
    m_to = map;
    // Make plans the edit afresh and Give reports its refusal, so the one from the drag is
    // dropped.
    m_refusal.clear();
    // A press and release on one spot is no drag and edits nothing.
    if (m_to != m_from) {
        Give(EditFor(m_from, m_to));
    }
    emit OverlayChanged();
}

// Gives the place for a junction that stands free of any road: what the lattice's Snap returns, or
// the very pixel when there is no lattice.
edit::MapPoint CRoadEditor::Placed(const QPoint& map) const {
    const edit::MapPoint point{map.x(), map.y()};
    return m_lattice ? m_lattice->Snap(point) : point;
}

// A junction wins over a road, since roads run up to their junctions. An index of -1 stands for an
// end with no junction yet; on a road, the end also carries the two junctions of the road to
// split.
edit::RoadEnd CRoadEditor::EndAt(const QPoint& map) const {
    const std::vector<Junction>& junctions = m_controller.World().m_junctions;
    const int junction = FindJunctionAt(junctions, map.x(), map.y());
    if (junction >= 0) {
        return {junction, {}};
    }
    // On a road, the road is split where the drag meets it: no lattice
    // point lies between two of its neighbours.
    if (const auto road = edit::RoadNear(junctions, {map.x(), map.y()}, kHitRadius)) {
        return {-1, {map.x(), map.y()}, road->a, road->b};
    }
    return {-1, Placed(map)};
}

// Reads the graph but changes nothing, so Drag can call it at each move. An empty result means the
// tool finds nothing at `from` to work on; whether an edit is allowed is left to edit::Check and
// edit::Plan. Only the drag tools look at `to`.
std::optional<edit::RoadEdit> CRoadEditor::EditFor(const QPoint& from, const QPoint& to) const {
    const std::vector<Junction>& junctions = m_controller.World().m_junctions;
    const int junction = FindJunctionAt(junctions, from.x(), from.y());
    const auto road = edit::RoadNear(junctions, {from.x(), from.y()}, kHitRadius);
    switch (m_tool) {
    case ToolAddJunction:
        // On a road, the junction joins it where it was clicked, as a split
        // does; no lattice point lies between two of its neighbours.
        return edit::AddJunction{junction < 0 && road ? edit::MapPoint{from.x(), from.y()}
                                                      : Placed(from)};
    case ToolDrawRoad:
        return edit::AddRoad{EndAt(from), EndAt(to)};
    case ToolMoveJunction:
        if (junction >= 0) {
            return edit::MoveJunction{junction, Placed(to)};
        }
        break;
    case ToolDelete:
        // The junction comes first: a click on one may also be near its roads, which would
        // otherwise be taken.
        if (junction >= 0) {
            return edit::DeleteJunction{junction};
        }
        if (road) {
            return edit::DeleteRoad{road->a, road->b};
        }
        break;
    case ToolSplit:
        if (road) {
            // On the road, where it was clicked: no lattice point lies
            // between two of its neighbours.
            return edit::SplitRoad{road->a, road->b, {from.x(), from.y()}};
        }
        break;
    case ToolNone:
        break;
    }
    return std::nullopt;
}

void CRoadEditor::Give(const std::optional<edit::RoadEdit>& edit) {
    if (!edit) {
        // Adding a junction or a road always gives an edit, so only the other three tools can come
        // here.
        emit Notice(m_tool == ToolSplit
                        ? tr("No road here: click on a road to split it")
                        : tr("Nothing here to edit: click on a junction or a road"));
        return;
    }
    if (const QString refusal = Make(*edit); !refusal.isEmpty()) {
        emit Notice(refusal);
    }
}

// Returns the reason when the edit cannot be planned, and leaves the graph and the stack as they
// were; an empty string means the edit was pushed.
QString CRoadEditor::Make(const edit::RoadEdit& edit) {
    edit::EditPlan plan = edit::Plan(m_controller.World().m_junctions, edit);
    if (plan.command == nullptr) {
        return QString::fromStdString(plan.refusal);
    }
    // push takes ownership and calls redo at once, which is what carries the edit out; it also
    // deletes commands that had been undone. CRoadEditUndo keeps its own copy of the plan's
    // command, so the plan may end with this method.
    m_undo.push(new CRoadEditUndo(m_controller, *plan.command));
    return {};
}

// The lattice's points, where a new city's junctions may go.
void CRoadEditor::DrawLattice(QPainter& painter, const QRect& area) const {
    if (!m_lattice) {
        return;
    }
    // Four screen pixels across at every zoom.
    const double radius = kLatticeDot / painter.combinedTransform().m11();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 200));
    // A dot whose centre lies just outside the area still shows in part. At a scale of 2 the
    // radius is 4 / 2 = 2 map pixels, so centres up to 2 beyond the edge count.
    const QRectF reach = QRectF(area).adjusted(-radius, -radius, radius, radius);
    for (const edit::MapPoint& point : m_lattice->Points()) {
        if (reach.contains(point.x, point.y)) {
            painter.drawEllipse(QPointF(point.x, point.y), radius, radius);
        }
    }
}

// Painted in map coordinates, so the rings and the band grow with the zoom, unlike the lattice's
// dots.
void CRoadEditor::DrawOverlay(QPainter& painter, const QRect& area, const CVelmoraView&) {
    if (m_tool == ToolNone) {
        return;
    }
    const std::vector<Junction>& junctions = m_controller.World().m_junctions;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    DrawLattice(painter, area);
    // A car that reaches a dead end waits there for ever.
    painter.setPen(QPen(kRefused, 3));
    painter.setBrush(Qt::NoBrush);
    for (const int dead : edit::DeadEnds(junctions)) {
        const QPoint at(junctions[dead].x, junctions[dead].y);
        // Widened by the radius, so that a ring whose centre is outside the area still gets its
        // visible part.
        if (area.adjusted(-kDeadEndRadius, -kDeadEndRadius, kDeadEndRadius, kDeadEndRadius)
                .contains(at)) {
            painter.drawEllipse(at, kDeadEndRadius, kDeadEndRadius);
        }
    }
    if (m_dragging && m_to != m_from) {
        // m_refusal holds what the last Drag found, so the band's colour changes with the
        // pointer's place.
        painter.setPen(QPen(m_refusal.isEmpty() ? kAccepted : kRefused, 4, Qt::DashLine));
        painter.drawLine(m_from, m_to);
    }
    painter.restore();
}

} // namespace velmora
