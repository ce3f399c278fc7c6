#include "road_edit_undo.hpp"

#include <QString>

#include "ui/sim_controller.hpp"

namespace velmora {

CRoadEditUndo::CRoadEditUndo(CSimulationController& controller, const edit::CRoadEditCommand& edit)
    : QUndoCommand(QString::fromStdString(edit.Describe())), m_controller(controller), m_edit(edit),
      m_inverse(edit.Inverse()) {}

void CRoadEditUndo::redo() {
    Give(m_edit);
}

void CRoadEditUndo::undo() {
    Give(*m_inverse);
}

// The session keeps what it is given, so it gets a copy.
void CRoadEditUndo::Give(const edit::CRoadEditCommand& command) {
    m_carsRemoved =
        m_controller.Edit(std::make_unique<edit::CRoadEditCommand>(command)).carsRemoved;
}

} // namespace velmora
