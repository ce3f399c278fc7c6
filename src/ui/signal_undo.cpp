#include "signal_undo.hpp"

#include "ui/sim_controller.hpp"

namespace velmora {

CSignalUndo::CSignalUndo(CSimulationController& controller, const Controllers& after,
                         const QString& text)
    : QUndoCommand(text), m_controller(controller), m_after(after) {
    const CSignals& signals_ = controller.World().Signals();
    for (const auto& [junction, settings] : after) {
        m_before.emplace_back(junction, signals_.At(junction).settings);
    }
}

void CSignalUndo::redo() {
    m_controller.SetSignals(m_after);
}

void CSignalUndo::undo() {
    m_controller.SetSignals(m_before);
}

} // namespace velmora
