#include "edit/edit_command.hpp"

#include <algorithm>
#include <utility>

#include "graph_steps.hpp"
#include "live_cars.hpp"
#include "sim/simulation.hpp"

namespace velmora::edit {

CRoadEditCommand::CRoadEditCommand(std::vector<EditStep> steps, std::string description)
    : m_steps(std::move(steps)), m_description(std::move(description)) {}

bool CRoadEditCommand::Apply(CCommandContext& context) const {
    CWorld& world = context.World();
    std::vector<Junction> after = world.m_junctions;
    if (m_steps.empty() || !ApplySteps(after, m_steps)) {
        return false;
    }
    const std::vector<int> numbers =
        Renumbering(static_cast<int>(world.m_junctions.size()), m_steps);
    const CRoadFate fate(world.m_junctions, after, numbers);
    RemoveCarsOffGraph(context, fate);
    // The cars let go of changed junctions in the table they took them in;
    // the graph then changes with the counters as they are left (`fate`
    // reads `after`, made again here).
    ReleaseChangedJunctions(world, fate);
    after = world.m_junctions;
    ApplySteps(after, m_steps);
    FollowGraph(world, fate);
    world.RenumberSignals(numbers);
    return true;
}

std::size_t CRoadEditCommand::Bytes() const {
    return sizeof(*this) + m_steps.capacity() * sizeof(EditStep) + m_description.capacity();
}

std::unique_ptr<CRoadEditCommand> CRoadEditCommand::Inverse() const {
    std::vector<EditStep> steps;
    steps.reserve(m_steps.size());
    for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step) {
        steps.push_back(step->Inverse());
    }
    return std::make_unique<CRoadEditCommand>(std::move(steps), "undo: " + m_description);
}

CRoadEditCommand::Box CRoadEditCommand::Bounds() const {
    Box box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    const auto take = [&box](int x, int y) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
    };
    for (const EditStep& step : m_steps) {
        take(step.x, step.y);
        if (step.kind != EditStep::Kind::InsertJunction &&
            step.kind != EditStep::Kind::EraseJunction) {
            take(step.fromX, step.fromY);
        }
    }
    return box;
}

std::string EditOutcome::StatusText() const {
    if (carsRemoved == 0) {
        return {};
    }
    return std::to_string(carsRemoved) + (carsRemoved == 1 ? " car" : " cars") +
           " removed with the road";
}

EditOutcome ApplyEdit(CSimulation& simulation, std::unique_ptr<const CRoadEditCommand> command) {
    const int before = simulation.World().m_cars.size();
    EditOutcome outcome;
    outcome.applied = simulation.Do(std::move(command));
    outcome.carsRemoved = before - simulation.World().m_cars.size();
    return outcome;
}

} // namespace velmora::edit
