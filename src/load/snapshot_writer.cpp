#include <nlohmann/json.hpp>
#include <stdexcept>

#include "load/snapshot.hpp"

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
void AppendArray(std::string& out, const char* name, const std::vector<json>& items, bool last) {
    out += "  \"";
    out += name;
    out += "\": [";
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += i == 0 ? "\n    " : ",\n    ";
        out += items[i].dump();
    }
    out += items.empty() ? "]" : "\n  ]";
    out += last ? "\n" : ",\n";
}

} // namespace

std::string SnapshotText(const CWorld& world) {
    if (world.m_sourceFolder.empty()) {
        throw std::runtime_error("this city was not loaded from a world folder, so a saved "
                                 "simulation of it could not be opened again");
    }
    const json head = {
        {"format", kSnapshotFormat},
        {"version", kSnapshotVersion},
        {"world", {{"folder", world.m_sourceFolder.string()}, {"list", world.m_sourceList}}},
        {"step", world.StepNumber()},
        {"lightCounter", world.LightCounter()},
        {"random", world.m_random.State()},
        {"seed", world.Seed()},
    };
    std::string out = "{\n";
    for (const auto& [name, value] : head.items()) {
        out += "  \"" + name + "\": " + value.dump() + ",\n";
    }
    std::vector<json> junctions;
    junctions.reserve(world.m_junctions.size());
    for (const Junction& junction : world.m_junctions) {
        junctions.push_back(JunctionJson(junction));
    }
    AppendArray(out, "junctions", junctions, false);
    std::vector<json> cars;
    cars.reserve(world.m_cars.size());
    for (const CCar& car : world.m_cars) {
        cars.push_back(CarJson(car));
    }
    AppendArray(out, "cars", cars, true);
    out += "}\n";
    return out;
}

} // namespace velmora
