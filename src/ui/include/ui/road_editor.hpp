#pragma once

#include <QPoint>
#include <QString>
#include <QUndoStack>
#include <array>
#include <optional>

#include "edit/lattice.hpp"
#include "edit/road_edit.hpp"
#include "ui/map_overlay.hpp"

class QActionGroup;
class QMouseEvent;

namespace velmora {

class CActionRegistry;
class CSimulationController;
class CVelmoraView;

// The Edit menu and tool bar: tools that change the road graph with the
// mouse on the map (add a junction, draw a road, move a junction, delete a
// junction or road, split a road), live while the simulation runs or stands,
// and Undo and Redo over them. Every edit is one of the core's commands,
// checked before it is given: a refused one is not given, and the reason is
// shown. While a tool is chosen the map shows the drag's rubber band, the
// dead ends and, in a city with a lattice, its points.
class CRoadEditor : public CMapOverlay {
    Q_OBJECT

  public:
    enum Tool { ToolNone, ToolAddJunction, ToolDrawRoad, ToolMoveJunction, ToolDelete, ToolSplit };

    CRoadEditor(CSimulationController& controller, CVelmoraView& view, CActionRegistry& actions);

    Tool CurrentTool() const { return m_tool; }
    // Chooses `tool`, as its button does; ToolNone puts the chosen one down.
    void Choose(Tool tool);
    // Plans `edit` and gives it through the undo stack, as the tools do;
    // returns why it was refused, empty when it was made.
    QString Make(const edit::RoadEdit& edit);
    QUndoStack& UndoStack() { return m_undo; }
    // Why the drag under way would be refused; empty when it would be taken.
    const QString& Refusal() const { return m_refusal; }
    // The lattice that points snap to: a new city's, or the one the roads
    // of the city shown lie on; none for a city whose roads are free.
    const std::optional<edit::Lattice>& Lattice() const { return m_lattice; }
    // A new city was made on `lattice`: edits snap to it, and it is shown.
    void SetLattice(const edit::Lattice& lattice);
    // The world was made again (Restart): a new city keeps its lattice.
    void OnRestarted();

    void DrawOverlay(QPainter& painter, const QRect& area, const CVelmoraView& view) override;

  signals:
    // Why an edit was refused, or what it did beyond the roads, for the
    // status bar to hold a while.
    void Notice(const QString& text);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateActions(CActionRegistry& actions);
    void ChooseTool(Tool tool, bool chosen);
    void Press(const QPoint& map);
    void Drag(const QPoint& map);
    void Release(const QPoint& map);
    // The edit that a gesture from `from` to `to` with the chosen tool
    // makes; none when it names nothing to change.
    std::optional<edit::RoadEdit> EditFor(const QPoint& from, const QPoint& to) const;
    // Makes `edit`, or shows why not.
    void Give(const std::optional<edit::RoadEdit>& edit);
    // A point as an edit places it: on the lattice's nearest point, if any.
    edit::MapPoint Placed(const QPoint& map) const;
    // A road's end at `map`: the junction there, a new one splitting the
    // road there, or a new one.
    edit::RoadEnd EndAt(const QPoint& map) const;
    void DrawLattice(QPainter& painter, const QRect& area) const;
    // Edits snap to `lattice`, and the map shows all of it.
    void ShowLattice(const edit::Lattice& lattice);

    CSimulationController& m_controller;
    CVelmoraView& m_view;
    QUndoStack m_undo;
    QActionGroup* m_tools = nullptr;
    std::array<QAction*, ToolSplit + 1> m_toolActions{};
    Tool m_tool = ToolNone;
    // The drag under way: where it started and where the pointer is.
    bool m_dragging = false;
    QPoint m_from;
    QPoint m_to;
    QString m_refusal;
    std::optional<edit::Lattice> m_lattice;
    // The lattice of the new city shown, and of the one before the last
    // world replaced it, for Restart.
    std::optional<edit::Lattice> m_newCity;
    std::optional<edit::Lattice> m_replacedNewCity;
};

} // namespace velmora
