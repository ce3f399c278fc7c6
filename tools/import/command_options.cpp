/*
 * Turns the import tool's arguments into an ImportCommand. The rows hold callbacks that write
 * straight into the caller's command through references, so parsing needs no copying step
 * afterwards. Road classes and the bounding box share one comma splitter, and a box that is not
 * four numbers ends as a UsageError. The final check looks at the command as a whole: required
 * arguments first, then the options taken together.
 */
#include "import/command_options.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/option_rows.hpp"
#include "load/printable_text.hpp"

namespace velmora::importer {

namespace {

// Builds the list shown in the help of --roads from the library's own defaults, so that the help
// cannot drift from them.
std::string DefaultClasses() {
    std::string names;
    for (const std::string& name : osm::DefaultRoadClasses()) {
        // The separator goes in front of each name once something is there: "" becomes "a", then
        // "a, b".
        names += (names.empty() ? "" : ", ") + name;
    }
    return names;
}

// Returns a view into `text`, valid only as long as its characters are. Spaces and tabs are cut,
// line ends are not.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    // A blank text must leave here: substr throws when it starts at npos.
    if (first == std::string_view::npos) {
        return {};
    }
    // Both positions are inclusive, hence the + 1: " a b " has its first character at 1 and its
    // last at 3, so 3 characters stay.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The parts of a comma-separated list, with the spaces around them trimmed.
std::vector<std::string> ListItems(std::string_view text) {
    std::vector<std::string> items;
    // The bound is <= so that an empty last item counts: "a," gives "a" and "", and an empty text
    // gives one empty item.
    for (std::size_t start = 0; start <= text.size();) {
        // Without the min, a missing comma would leave npos here, and npos + 1 wraps to 0, so the
        // loop would start over for ever.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        items.emplace_back(Trimmed(text.substr(start, comma - start)));
        start = comma + 1;
    }
    return items;
}

osm::GeoBox ParseBox(std::string_view text) {
    const std::vector<std::string> parts = ListItems(text);
    std::vector<double> values;
    for (const std::string& part : parts) {
        if (const std::optional<double> value = ReadDecimal(part)) {
            values.push_back(*value);
        }
    }
    // Unreadable parts are missing from `values`, so both counts matter: "1,2,x,4" has four parts
    // but three numbers, and "1,2,x,3,4" has four numbers but five parts.
    if (parts.size() != 4 || values.size() != 4) {
        throw UsageError("--bbox: expected four numbers W,S,E,N in degrees, found " +
                         QuotedText(text));
    }
    return {values[0], values[1], values[2], values[3]};
}

} // namespace

// New options are one row each; the parser and the help follow.
COptionTable OptionTable(ImportCommand& command) {
    // The callbacks capture this reference by reference, which binds them to the object inside
    // `command` and not to the local name; they stay valid after the return.
    osm::ImportOptions& options = command.options;
    COptionTable table("velmora-import", "[OPTIONS] FILE",
                       "Makes a Velmora world of the streets in an OpenStreetMap file (.osm,\n"
                       ".osm.bz2, .osm.gz or .osm.pbf). Every street becomes a two-way road;\n"
                       "crossings are merged, dead ends pruned and junctions fitted to the four\n"
                       "headings, north up and to the right. The report, printed and written as\n"
                       "ImportReport.json, lists every change.");
    table
        .Add(TextRow("--out", "DIR",
                     "write the world into DIR: World.txt, Map.bmp, Roads.txt, the 40 sprites, "
                     "Signals.osm.json, ImportReport.json and ATTRIBUTION.txt",
                     command.out))
        .Add({"--bbox", "W,S,E,N",
              "keep the streets inside this box of longitudes and latitudes in degrees; "
              "streets it cuts are pruned back to their last crossing (default: all the data)",
              [&options](std::string_view v) { options.box = ParseBox(v); }})
        .Add({"--roads", "LIST",
              "the street classes (highway=*) to keep, comma separated (default: " +
                  DefaultClasses() + ")",
              [&options](std::string_view v) { options.roadClasses = ListItems(v); }})
        .Add({"--scale", "PX",
              "map pixels per metre (default: 5; a car's 40-pixel gap is 8 m, a car and the "
              "space behind it, and its 3 pixels a step 43 km/h)",
              [&options](std::string_view v) {
                  options.pixelsPerMetre = ParseDecimal("--scale", v);
              }})
        .Add({"--merge", "M",
              "join the nodes of one crossing (two carriageways, a small roundabout, a short "
              "link) that lie within M metres along a street (default: 25)",
              [&options](std::string_view v) { options.mergeMetres = ParseDecimal("--merge", v); }})
        .Add(SeedRow(options.sceneSeed,
                     "the scenery that the map painter adds (kept in the report)", 1))
        .AddPositional("FILE", "the OpenStreetMap file to import",
                       [&command](std::string_view v) { command.input = std::string(v); })
        .AddCheck([&options](const GivenOptions& given) {
            // Missing arguments come before the check of the values, so a run without FILE is told
            // that first.
            if (!given.contains("FILE")) {
                throw UsageError("no FILE to import");
            }
            if (!given.contains("--out")) {
                throw UsageError("no --out DIR to write the world into");
            }
            // An empty text means no fault; any other text becomes the usage message as it is.
            if (const std::string fault = osm::CheckOptions(options); !fault.empty()) {
                throw UsageError(fault);
            }
        })
        .AddNotes("Exit status: 0 success, 1 read or write error, 2 usage error.\n");
    return table;
}

} // namespace velmora::importer
