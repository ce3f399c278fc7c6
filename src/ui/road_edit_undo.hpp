#pragma once

#include <QUndoCommand>
#include <memory>
#include <vector>

#include "edit/edit_command.hpp"

namespace velmora {

class CSimulationController;

// One edit of the road graph on the undo stack: Redo gives the edit to the
// simulation, Undo gives its inverse, which brings the graph back byte for
// byte, with the controllers (clocks and phases too) of the lights the edit
// took away; a redo likewise gives back those the undo took away. Both go
// through the session as commands, so the timeline records an undo like any
// edit.
class CRoadEditUndo : public QUndoCommand {
  public:
    CRoadEditUndo(CSimulationController& controller, const edit::CRoadEditCommand& edit);

    void redo() override;
    void undo() override;
    // The cars that the last redo or undo took off the road with it.
    int CarsRemoved() const { return m_carsRemoved; }

  private:
    // Returns the lights `command` took away.
    std::vector<KeptLight> Give(const edit::CRoadEditCommand& command);

    CSimulationController& m_controller;
    edit::CRoadEditCommand m_edit;
    std::unique_ptr<edit::CRoadEditCommand> m_inverse;
    int m_carsRemoved = 0;
};

} // namespace velmora
