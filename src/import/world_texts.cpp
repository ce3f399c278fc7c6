#include "import/world_texts.hpp"

#include <nlohmann/json.hpp>

namespace velmora::osm {

std::string RoadGraphText(const ImportResult& result) {
    std::string text = std::to_string(result.junctions.size()) + "\n";
    for (std::size_t j = 0; j < result.junctions.size(); ++j) {
        const Junction& junction = result.junctions[j];
        text +=
            result.labels[j] + " " + std::to_string(junction.x) + " " + std::to_string(junction.y);
        for (int32_t n : junction.next) {
            text += " " + (n == -1 ? std::string("#") : std::to_string(n));
        }
        text += "\n";
    }
    return text;
}

std::string SignalsJson(const ImportResult& result) {
    using json = nlohmann::ordered_json;
    json junctions = json::array();
    for (const SignalSite& site : result.signalSites) {
        junctions.push_back({{"junction", site.junction},
                             {"label", result.labels[site.junction]},
                             {"nodes", site.nodes}});
    }
    const json out = {{"source", "OpenStreetMap highway=traffic_signals"},
                      {"junctions", junctions}};
    return out.dump(2) + "\n";
}

std::string AttributionText() {
    return "\xC2\xA9 OpenStreetMap contributors, ODbL\n"
           "The streets of this world come from OpenStreetMap, whose data is available under "
           "the Open Database License: https://www.openstreetmap.org/copyright\n";
}

} // namespace velmora::osm
