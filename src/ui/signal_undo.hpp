#pragma once

#include <QUndoCommand>
#include <utility>
#include <vector>

#include "sim/signals.hpp"

namespace velmora {

class CSimulationController;

// New controllers for some lights on the undo stack, beside the road edits:
// Redo gives the junctions their new controllers (their clocks start
// afresh), Undo the ones they had, clocks and phases as Redo found them. Both
// go through the session as commands, so the timeline records them like any
// change.
class CSignalUndo : public QUndoCommand {
  public:
    using Controllers = std::vector<std::pair<int, SignalSettings>>;

    // `after` for the junctions that change, as the world has them now.
    CSignalUndo(CSimulationController& controller, const Controllers& after, const QString& text);

    void redo() override;
    void undo() override;

  private:
    CSimulationController& m_controller;
    std::vector<KeptLight> m_before;
    Controllers m_after;
};

} // namespace velmora
