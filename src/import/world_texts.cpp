/*
 * Makes the texts stored beside an imported world: its signals as JSON and the attribution of its
 * data.
 */
#include "import/world_texts.hpp"

#include <nlohmann/json.hpp>

namespace velmora::osm {

// The ordered JSON type keeps the keys as written here. Each site's junction must be a valid index
// into the labels.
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
