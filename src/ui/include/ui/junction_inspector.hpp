#pragma once

#include <QRgb>
#include <deque>

#include "sim/signals.hpp"
#include "ui/map_overlay.hpp"

class QDockWidget;
class QUndoStack;
class QWidget;

namespace velmora {

class CActionRegistry;
class CJunctionPanel;
class CSelection;
class CSimulationController;

// The junction inspector and the Signals menu: a dock that shows the
// selected junction's light, its controller (edited there and applied at
// once), the cars holding it and queued on its arms and the light's recent
// past; and commands that give the selected junction, or every junction with
// a light, a controller. Every change of controller goes on the undo stack
// the road edits use, so Edit > Undo takes it back. On the map it rings the
// selected junction.
class CJunctionInspector : public CMapOverlay {
    Q_OBJECT
  public:
    // The light's past is kept for this many steps.
    static constexpr int kTimelineSteps = 300;

    CJunctionInspector(CSimulationController& controller, CSelection& selection, QUndoStack& undo,
                       CActionRegistry& actions, QWidget& window);

    CJunctionPanel& Panel() const { return *m_panel; }
    QDockWidget& Dock() const { return *m_dock; }
    // Gives junction `junction` (-1: every junction with a light) the
    // controller `settings` through the undo stack; false when no light
    // changes.
    bool Apply(int junction, const SignalSettings& settings);

    void DrawOverlay(QPainter& painter, const QRect& area, const CVelmoraView& view) override;

  private:
    void CreateActions(CActionRegistry& actions);
    void OnSelectionChanged();
    void RecordStep();
    void Refresh();

    CSimulationController& m_controller;
    CSelection& m_selection;
    QUndoStack& m_undo;
    CJunctionPanel* m_panel;
    QDockWidget* m_dock;
    // The selected junction's light, one colour a step, oldest first.
    std::deque<QRgb> m_timeline;
};

} // namespace velmora
