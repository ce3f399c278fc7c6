/*
 * Carries out edits to cars, lights and the spawner through a command context, and puts them into
 * words. Apply tests junction and car numbers against the world as it is at that moment, so a
 * command whose target is out of range does no harm to the arrays. Its result tells the caller
 * whether the edit took hold. Describe reads the command's own fields alone, so its text does not
 * depend on the world.
 */
#include "sim/commands.hpp"

#include <algorithm>

#include "sim/spawner.hpp"
#include "sim/world.hpp"

namespace velmora {

bool CAddCarCommand::Apply(CCommandContext& context) const {
    return context.AddCar(m_junction);
}

std::string CAddCarCommand::Describe() const {
    return "add a car at junction " + std::to_string(m_junction);
}

bool CRemoveCarCommand::Apply(CCommandContext& context) const {
    // Cars are named by their present number, and a removal moves the later ones down by one, so
    // the number has to be tested when the command runs.
    if (m_car < 0 || m_car >= context.World().m_cars.size()) {
        return false;
    }
    context.RemoveCar(m_car);
    return true;
}

std::string CRemoveCarCommand::Describe() const {
    return "remove car " + std::to_string(m_car);
}

bool CSpawnCommand::Apply(CCommandContext& context) const {
    CSpawner& spawner = context.Spawner();
    // Cars still waiting to be spawned are kept and the new ones added to them: 30 pending and a
    // request for 20 give a spawner of 30 + 20 = 50. A negative request counts as 0, and the sum
    // stops at kMaxTotal; if that leaves the number as it was, the result is false.
    const int pending = spawner.Remaining();
    const int total = std::clamp(pending + std::max(m_total, 0), 0, CSpawner::kMaxTotal);
    spawner = CSpawner(total);
    return total != pending;
}

std::string CSpawnCommand::Describe() const {
    return "spawn " + std::to_string(m_total) + " cars";
}

bool CSpawnRoundCommand::Apply(CCommandContext& context) const {
    const int junctions = static_cast<int>(context.World().m_junctions.size());
    int added = 0;
    // Tries each junction at most once, in ascending order, and counts the cars really placed.
    // With a count of 3 and junction 1 refusing, the cars go to junctions 0, 2 and 3. Running out
    // of junctions first is no failure as long as one car was placed.
    for (int j = 0; j < junctions && added < m_count; ++j) {
        added += context.AddCar(j) ? 1 : 0;
    }
    return added > 0;
}

std::string CSpawnRoundCommand::Describe() const {
    return "place a round of up to " + std::to_string(m_count) + " cars";
}

bool CManualLightsCommand::Apply(CCommandContext& context) const {
    CWorld& world = context.World();
    if (world.ManualLights() == m_manual) {
        return false;
    }
    world.SetManualLights(m_manual);
    return true;
}

std::string CManualLightsCommand::Describe() const {
    return m_manual ? "take the lights off their schedule" : "put the lights on their schedule";
}

bool CSetPhaseCommand::Apply(CCommandContext& context) const {
    std::vector<Junction>& junctions = context.World().m_junctions;
    // A dark junction has no light to set.
    if (m_junction < 0 || m_junction >= static_cast<int>(junctions.size()) ||
        context.World().Signals().KindAt(m_junction) == SignalKind::kNone) {
        return false;
    }
    int32_t& phase = junctions[static_cast<std::size_t>(m_junction)].phase;
    if (phase == m_phase) {
        return false;
    }
    phase = m_phase;
    return true;
}

std::string CSetPhaseCommand::Describe() const {
    return "set the light of junction " + std::to_string(m_junction) + " to phase " +
           std::to_string(m_phase);
}

bool CSetSignalCommand::Apply(CCommandContext& context) const {
    CWorld& world = context.World();
    const int junctions = static_cast<int>(world.m_junctions.size());
    bool changed = false;
    for (int j = 0; j < junctions; ++j) {
        // A junction of -1 chooses every light. A kind of -1 rules the junction out even then, and
        // a light that already has these settings is left untouched, so the result is true if at
        // least one light differed.
        const bool chosen = m_junction == -1 || j == m_junction;
        if (chosen && world.m_junctions[j].kind != -1 &&
            world.Signals().At(j).settings != m_settings) {
            world.SetSignal(j, m_settings);
            changed = true;
        }
    }
    return changed;
}

bool CRestoreLightsCommand::Apply(CCommandContext& context) const {
    CWorld& world = context.World();
    bool changed = false;
    for (const KeptLight& light : m_lights) {
        const auto j = static_cast<std::size_t>(light.junction);
        // A kept light whose junction is out of range or has a kind of -1 is skipped, and the rest
        // are still restored. The sign is tested first because a negative number turns into a huge
        // index in the cast.
        if (light.junction < 0 || j >= world.m_junctions.size() ||
            world.m_junctions[j].kind == -1) {
            continue;
        }
        // The comparison has to come before RestoreLight, which would otherwise have replaced the
        // state to compare with. Once one light has differed, the later ones need no comparison
        // but are restored all the same.
        changed = changed || world.Signals().At(light.junction) != light.controller ||
                  world.m_junctions[j].phase != light.phase;
        world.RestoreLight(light.junction, light.controller, light.phase);
    }
    return changed;
}

std::string CRestoreLightsCommand::Describe() const {
    if (m_lights.size() == 1) {
        return "give the light of junction " + std::to_string(m_lights.front().junction) +
               " back its controller";
    }
    return "give " + std::to_string(m_lights.size()) + " lights back their controllers";
}

std::string CSetSignalCommand::Describe() const {
    const std::string where =
        m_junction == -1 ? "every light" : "the light of junction " + std::to_string(m_junction);
    return "give " + where + " the " + std::string(SignalKindName(m_settings.kind)) + " controller";
}

} // namespace velmora
