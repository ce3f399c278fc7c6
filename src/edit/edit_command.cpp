/*
 * Runs a list of graph steps as one command on a world with cars in it. Apply tries the steps on a
 * copy of the junction table, clears cars and junction holds while the old table is still in
 * place, then puts in the new graph and brings the signals to the new numbers. ApplyEdit wraps
 * this: it works out the numbering and copies the lights beforehand, and compares them with the
 * world afterwards to report what was lost. Those lost lights are what Inverse and GivingBack
 * take, so that undo and redo can restore them.
 */
#include "edit/edit_command.hpp"

#include <algorithm>
#include <utility>

#include "graph_steps.hpp"
#include "live_cars.hpp"
#include "sim/simulation.hpp"

namespace velmora::edit {

namespace {

// The lights of `world` whose controller is not the cycle, as they are.
std::vector<KeptLight> LightsNotCycling(const CWorld& world) {
    std::vector<KeptLight> lights;
    const std::vector<SignalController>& controllers = world.Signals().List();
    for (std::size_t j = 0; j < controllers.size() && j < world.m_junctions.size(); ++j) {
        if (controllers[j].settings.kind != SignalKind::kCycle) {
            lights.push_back({static_cast<int32_t>(j), controllers[j], world.m_junctions[j].phase});
        }
    }
    return lights;
}

// Those of `lights` that did not follow their junction to its new number
// (`numbers`) with their controller as it was.
std::vector<KeptLight> LightsLost(const CWorld& world, std::vector<KeptLight> lights,
                                  const std::vector<int>& numbers) {
    // The light still has its number from before the edit, so it is looked up through `numbers`.
    // The test for -1 comes first because a junction that left has no controller to ask for.
    std::erase_if(lights, [&](const KeptLight& light) {
        const int n = numbers[static_cast<std::size_t>(light.junction)];
        return n >= 0 && world.Signals().At(n) == light.controller;
    });
    return lights;
}

} // namespace

CRoadEditCommand::CRoadEditCommand(std::vector<EditStep> steps, std::string description,
                                   std::vector<KeptLight> lights)
    : m_steps(std::move(steps)), m_description(std::move(description)),
      m_lights(std::move(lights)) {}

bool CRoadEditCommand::Apply(CCommandContext& context) const {
    CWorld& world = context.World();
    std::vector<Junction> after = world.m_junctions;
    // The trial runs on a copy, so a command that does not fit is refused before any car or
    // counter is touched.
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
    // Assigned in place, since `fate` was built on this very vector. The steps test only places
    // and arms, which the trial has already passed.
    after = world.m_junctions;
    ApplySteps(after, m_steps);
    FollowGraph(world, fate);
    world.RenumberSignals(numbers);
    // Comes after the renumbering, because these lights carry the numbers of the graph this
    // command leaves.
    for (const KeptLight& light : m_lights) {
        world.RestoreLight(light.junction, light.controller, light.phase);
    }
    return true;
}

std::size_t CRoadEditCommand::Bytes() const {
    return sizeof(*this) + m_steps.capacity() * sizeof(EditStep) + m_description.capacity() +
           m_lights.capacity() * sizeof(KeptLight);
}

std::unique_ptr<CRoadEditCommand> CRoadEditCommand::Inverse(std::vector<KeptLight> lights) const {
    std::vector<EditStep> steps;
    steps.reserve(m_steps.size());
    // Last step first, since each step's numbers hold only for the graph at its turn. Insert 5,
    // link 5 to 2 is undone as unlink 5 from 2, erase 5; in the other order the erase would be
    // refused, as 5 still has a road.
    for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step) {
        steps.push_back(step->Inverse());
    }
    return std::make_unique<CRoadEditCommand>(std::move(steps), "undo: " + m_description,
                                              std::move(lights));
}

CRoadEditCommand CRoadEditCommand::GivingBack(std::vector<KeptLight> lights) const {
    return CRoadEditCommand(m_steps, m_description, std::move(lights));
}

CRoadEditCommand::Box CRoadEditCommand::Bounds() const {
    // Starts inside out, so the first point taken sets all four sides; without steps it stays that
    // way.
    Box box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    const auto take = [&box](int x, int y) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
    };
    for (const EditStep& step : m_steps) {
        take(step.x, step.y);
        // Inserting and erasing use only (x, y); taking their unused (fromX, fromY) could stretch
        // the box to (0, 0).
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
    const CWorld& world = simulation.World();
    const int before = world.m_cars.size();
    // Read before Do, which takes the command over.
    std::vector<int> numbers =
        Renumbering(static_cast<int>(world.m_junctions.size()), command->Steps());
    std::vector<KeptLight> lights = LightsNotCycling(world);
    EditOutcome outcome;
    outcome.applied = simulation.Do(std::move(command));
    if (!outcome.applied) {
        return outcome;
    }
    const CWorld& after = simulation.World();
    outcome.carsRemoved = before - after.m_cars.size();
    outcome.lost = LightsLost(after, std::move(lights), numbers);
    outcome.numbers = std::move(numbers);
    return outcome;
}

} // namespace velmora::edit
