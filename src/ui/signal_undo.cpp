#include "signal_undo.hpp"

#include "ui/sim_controller.hpp"

namespace velmora {

CSignalUndo::CSignalUndo(CSimulationController& controller, const Controllers& after,
                         const QString& text)
    : QUndoCommand(text), m_controller(controller), m_after(after) {}

// The lights are kept as the change finds them, each time it is made.
void CSignalUndo::redo() {
    const CWorld& world = m_controller.World();
    m_before.clear();
    for (const auto& [junction, settings] : m_after) {
        m_before.push_back({junction, world.Signals().At(junction),
                            world.m_junctions[static_cast<std::size_t>(junction)].phase});
    }
    m_controller.SetSignals(m_after);
}

void CSignalUndo::undo() {
    m_controller.RestoreLights(m_before);
}

} // namespace velmora
