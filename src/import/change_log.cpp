/*
 * Gathers the entries of the import report; WayTally sums what is taken from a way over many
 * calls, and WriteTo then hands the log one entry for it.
 */
#include "change_log.hpp"

#include <algorithm>
#include <cmath>

#include "load/printable_text.hpp"

namespace velmora::osm {

void ChangeLog::Add(std::string kind, std::string text, std::vector<int64_t> ways,
                    std::vector<int64_t> nodes) {
    m_entries.push_back({std::move(kind), std::move(text), std::move(ways), std::move(nodes)});
}

// `highway` must be an index into the class list given to the constructor.
std::string ChangeLog::WayName(int64_t way, uint16_t highway) const {
    return "way " + std::to_string(way) + " (" + PrintableText(m_classes[highway]) + ")";
}

void WayTally::Add(int64_t way, uint16_t highway, double metres, int64_t node, bool cut) {
    Item& item = m_ways[way];
    item.highway = highway;
    item.metres += metres;
    item.cut = item.cut || cut;
    // Node 0 stands for no node, and an id that comes again is kept once.
    if (node != 0 && std::find(item.nodes.begin(), item.nodes.end(), node) == item.nodes.end()) {
        item.nodes.push_back(node);
    }
}

void WayTally::WriteTo(ChangeLog& log, const std::string& kind, const std::string& what) const {
    for (const auto& [way, item] : m_ways) {
        // Sorted in a copy, as the tally is const here.
        std::vector<int64_t> nodes = item.nodes;
        std::sort(nodes.begin(), nodes.end());
        log.Add(kind,
                log.WayName(way, item.highway) + ": " + MetresText(item.metres) + " " + what +
                    (item.cut ? " (cut by the box or the file)" : ""),
                {way}, std::move(nodes));
    }
}

std::string MetresText(double metres) {
    // Halves round away from zero: 17.5 becomes "18 m".
    return std::to_string(std::llround(metres)) + " m";
}

} // namespace velmora::osm
