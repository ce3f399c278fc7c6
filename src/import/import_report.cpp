/*
 * Turns a finished ImportReport into readable text or into JSON. Both functions only read the
 * report, and both put the logged changes last, in the order the report holds them. The text
 * rounds figures and names their units. The JSON rounds only the street length, and adds the way
 * and node id lists of each change, which the text leaves out.
 */
#include "import/import_report.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "load/printable_text.hpp"

namespace velmora::osm {

namespace {

using json = nlohmann::ordered_json;

// A stream's default format keeps six significant digits and no trailing zeros, so 2.0 gives 2 and
// 13.4049541 gives 13.405. Box edges in the text are therefore rounded, unlike those in the JSON.
std::string Number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Fixed format with one decimal: 12345 m gives 12.3 km, and 40 m gives 0.0 km.
std::string Kilometres(double metres) {
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(1);
    text << metres / 1000 << " km";
    return text.str();
}

std::string BoxText(const ImportReport& report) {
    if (!report.box) {
        return "the data's extent";
    }
    const GeoBox& b = *report.box;
    return "W " + Number(b.west) + ", S " + Number(b.south) + ", E " + Number(b.east) + ", N " +
           Number(b.north);
}

std::string ClassesText(const std::vector<std::string>& classes) {
    std::string text;
    for (const std::string& name : classes) {
        text += (text.empty() ? "" : ", ") + PrintableText(name);
    }
    return text;
}

} // namespace

std::string ReportText(const ImportReport& report) {
    // The scale is a divisor here and has to be above zero, which CheckOptions ensures for an
    // import. At 4 px per metre, 30 px come to 7.5 m.
    const double minMetres = report.minRoadPixels / report.pixelsPerMetre;
    std::string text = "Imported " + PrintableText(report.source) + ": " +
                       std::to_string(report.junctions) + " junctions (" +
                       std::to_string(report.bends) + " of them bends), " +
                       std::to_string(report.roads) + " two-way roads, " +
                       Kilometres(report.streetMetres) + " of streets\n";
    text += "  box: " + BoxText(report) + "\n";
    // Rounding the shortest road to a tenth first keeps Number from printing 33.3333 m: ten times
    // that rounds to 333, which gives 33.3.
    text += "  scale: " + Number(report.pixelsPerMetre) +
            " px per metre; crossings merged within " + Number(report.mergeMetres) +
            " m; shortest road " + std::to_string(report.minRoadPixels) + " px (" +
            Number(std::round(minMetres * 10) / 10) + " m)\n";
    text += "  classes kept: " + ClassesText(report.roadClasses) + "\n";
    text += "  scenery seed: " + std::to_string(report.sceneSeed) + "\n";
    text += "  read: " + std::to_string(report.nodesRead) + " nodes, " +
            std::to_string(report.waysRead) + " ways, " + std::to_string(report.streetWays) +
            " of them streets\n";
    text += "  ways kept: " + std::to_string(report.waysKept) +
            ", in the world: " + std::to_string(report.waysInWorld) + "\n";
    text +=
        "  street nodes merged into shared junctions: " + std::to_string(report.nodesMerged) + "\n";
    text += "  junctions with traffic signals: " + std::to_string(report.signalJunctions) + "\n";
    text +=
        "  parts not connected to the largest, dropped: " + std::to_string(report.islandsDropped) +
        "\n";
    text += "  for the map: " + std::to_string(report.buildings) + " buildings, " +
            std::to_string(report.groundAreas) + " areas of water, park, wood or field\n";
    text += "  map: " + std::to_string(report.mapWidth) + " x " + std::to_string(report.mapHeight) +
            " px\n";
    text += "  one car per 100 m of street: " + std::to_string(report.carsPer100Metres) + " cars\n";
    // The heading appears even when nothing was changed, as Changes (0).
    text += "Changes (" + std::to_string(report.entries.size()) + "):\n";
    for (const ReportEntry& entry : report.entries) {
        // Kind and text go in as they are, so a name from the map data has to pass through
        // PrintableText before it is logged, as NoteReading does with class names.
        text += "  " + entry.kind + ": " + entry.text + "\n";
    }
    return text;
}

std::string ReportJson(const ImportReport& report) {
    // Without a box the key stays in the output, with the value null.
    json box = nullptr;
    if (report.box) {
        box = {{"west", report.box->west},
               {"south", report.box->south},
               {"east", report.box->east},
               {"north", report.box->north}};
    }
    // Starting as an array makes a report without changes give [], as a default json value would
    // be written as null.
    json entries = json::array();
    for (const ReportEntry& entry : report.entries) {
        entries.push_back({{"kind", entry.kind},
                           {"text", entry.text},
                           {"ways", entry.ways},
                           {"nodes", entry.nodes}});
    }
    // ordered_json writes the keys in the order listed here, so moving a line changes the output.
    // The street length is rounded to a tenth of a metre: 1234.56 becomes 1234.6.
    const json out = {{"source", report.source},
                      {"pixelsPerMetre", report.pixelsPerMetre},
                      {"mergeMetres", report.mergeMetres},
                      {"minRoadPixels", report.minRoadPixels},
                      {"box", box},
                      {"roadClasses", report.roadClasses},
                      {"sceneSeed", report.sceneSeed},
                      {"nodesRead", report.nodesRead},
                      {"waysRead", report.waysRead},
                      {"streetWays", report.streetWays},
                      {"waysKept", report.waysKept},
                      {"waysInWorld", report.waysInWorld},
                      {"nodesMerged", report.nodesMerged},
                      {"junctions", report.junctions},
                      {"bends", report.bends},
                      {"roads", report.roads},
                      {"signalJunctions", report.signalJunctions},
                      {"islandsDropped", report.islandsDropped},
                      {"streetMetres", std::round(report.streetMetres * 10) / 10},
                      {"carsPer100Metres", report.carsPer100Metres},
                      {"buildings", report.buildings},
                      {"groundAreas", report.groundAreas},
                      {"mapWidth", report.mapWidth},
                      {"mapHeight", report.mapHeight},
                      {"entries", entries}};
    // Invalid UTF-8 in a tag value is replaced rather than refused.
    return out.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

} // namespace velmora::osm
