#include <nlohmann/json.hpp>
#include <stdexcept>

#include "load/snapshot.hpp"
#include "signals_json.hpp"

namespace velmora {

namespace {

// Fields keep the order written here, so that a file reads like the record.
using json = nlohmann::ordered_json;

json JunctionJson(const Junction& junction) {
    // Position and neighbours are saved only to recognise the road graph.
    return {{"x", junction.x},
            {"y", junction.y},
            {"next", junction.next},
            {"phase", junction.phase},
            {"left", junction.leftCount},
            {"right", junction.rightCount},
            {"straight", junction.straightCount}};
}

json LogJson(const CEventLog& log) {
    json lines = json::array();
    for (int slot = 0; slot < CEventLog::kLines; ++slot) {
        lines.push_back(log.LineCode(slot));
    }
    return {{"newest", log.NewestSlot()}, {"lines", std::move(lines)}};
}

json CarJson(const CCar& car) {
    return {{"state", car.m_state},
            {"model", car.m_model},
            {"dx", car.m_dx},
            {"from", car.m_from},
            {"to", car.m_to},
            {"distance", car.m_distance},
            {"heldHeading", car.m_heldHeading},
            {"heldJunction", car.m_heldJunction},
            {"turn", car.m_turn},
            {"turnSteps", car.m_turnSteps},
            {"lampOn", car.m_lampOn},
            {"drawX", car.m_drawX},
            {"drawY", car.m_drawY},
            {"log", LogJson(car.m_log)}};
}

// One junction or car per line: the file stays readable and diffs well.
// Each is turned into text on its own, so that saving holds the text and one
// entry at a time, never the whole fleet as JSON values.
// toJson(i) is entry i.
template <typename ToJson>
void AppendArray(std::string& out, const char* name, std::size_t count, ToJson toJson, bool last) {
    out += "  \"";
    out += name;
    out += "\": [";
    bool first = true;
    for (std::size_t i = 0; i < count; ++i) {
        out += first ? "\n    " : ",\n    ";
        out += toJson(i).dump();
        first = false;
    }
    out += first ? "]" : "\n  ]";
    out += last ? "\n" : ",\n";
}

// The oldest version that holds everything, so that older readers take
// every snapshot that they can read whole.
int VersionFor(const CWorld& world, bool ids, int pendingSpawn) {
    if (!world.Signals().AllCycle()) {
        return 4;
    }
    if (ids) {
        return 3;
    }
    return pendingSpawn > 0 ? 2 : 1;
}

// The controllers of the lights that do not cycle, each with its clock.
json SignalsJson(const CSignals& signals) {
    json list = json::array();
    const std::vector<SignalController>& controllers = signals.List();
    for (std::size_t j = 0; j < controllers.size(); ++j) {
        const SignalController& controller = controllers[j];
        if (controller.settings.kind == SignalKind::kCycle) {
            continue;
        }
        json entry = {{"junction", j}};
        entry.update(SignalSettingsJson(controller.settings));
        entry["in_phase"] = controller.clock.inPhase;
        entry["since_car"] = controller.clock.sinceCar;
        list.push_back(std::move(entry));
    }
    return list;
}

} // namespace

std::string SnapshotText(const CWorld& world, int pendingSpawn,
                         const std::filesystem::path& worldFolder) {
    const bool own = !worldFolder.empty();
    if (!own && world.m_sourceFolder.empty()) {
        throw std::runtime_error("this city was not loaded from a world folder, so a saved "
                                 "simulation of it could not be opened again");
    }
    const CFleet& cars = world.m_cars;
    const bool ids = !cars.IdsAreNumbers();
    json head = {
        {"format", kSnapshotFormat},
        {"version", VersionFor(world, ids, pendingSpawn)},
        {"world",
         {{"folder", own ? worldFolder.string() : world.m_sourceFolder.string()},
          {"list", own ? std::string("World.txt") : world.m_sourceList}}},
        {"step", world.StepNumber()},
        {"lightCounter", world.LightCounter()},
        {"random", world.m_random.State()},
        {"seed", world.Seed()},
    };
    if (pendingSpawn > 0) {
        head["pendingSpawn"] = pendingSpawn;
    }
    if (ids) {
        head["nextCarId"] = cars.NextId();
    }
    if (!world.Signals().AllCycle()) {
        head["signals"] = SignalsJson(world.Signals());
    }
    std::string out = "{\n";
    for (const auto& [name, value] : head.items()) {
        out += "  \"" + name + "\": " + value.dump() + ",\n";
    }
    AppendArray(
        out, "junctions", world.m_junctions.size(),
        [&](std::size_t j) { return JunctionJson(world.m_junctions[j]); }, false);
    AppendArray(
        out, "cars", static_cast<std::size_t>(cars.size()),
        [&](std::size_t i) {
            const int car = static_cast<int>(i);
            json entry = CarJson(cars[car]);
            if (ids) {
                entry["id"] = cars.IdOf(car);
            }
            return entry;
        },
        true);
    out += "}\n";
    return out;
}

std::string SnapshotText(const CSimulation& simulation, const std::filesystem::path& worldFolder) {
    return SnapshotText(simulation.World(), simulation.PendingSpawn(), worldFolder);
}

} // namespace velmora
