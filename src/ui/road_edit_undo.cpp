#include "road_edit_undo.hpp"

#include <QString>

#include "ui/sim_controller.hpp"

namespace velmora {

CRoadEditUndo::CRoadEditUndo(CSimulationController& controller, const edit::CRoadEditCommand& edit)
    : QUndoCommand(QString::fromStdString(edit.Describe())), m_controller(controller), m_edit(edit),
      m_inverse(edit.Inverse()) {}

// Each way gives back the lights the other way took away last.
void CRoadEditUndo::redo() {
    m_inverse = m_edit.Inverse(Give(m_edit));
}

void CRoadEditUndo::undo() {
    m_edit = m_edit.GivingBack(Give(*m_inverse));
}

// The session keeps what it is given, so it gets a copy.
std::vector<KeptLight> CRoadEditUndo::Give(const edit::CRoadEditCommand& command) {
    edit::EditOutcome outcome =
        m_controller.Edit(std::make_unique<edit::CRoadEditCommand>(command));
    m_carsRemoved = outcome.carsRemoved;
    return std::move(outcome.lost);
}

} // namespace velmora
