/*
 * Runs an import from checked options to a finished world and its report. The map data is read,
 * its streets are joined at crossings into a junction graph, and that graph is pruned, fitted and
 * checked in place before the world is built from it. One ChangeLog passes through these stages
 * and ends up as the report's entries. Failures leave as exceptions, so a caller gets a whole
 * result or none.
 */
#include "import/importer.hpp"

#include <algorithm>
#include <stdexcept>

#include "bends.hpp"
#include "change_log.hpp"
#include "crossings.hpp"
#include "dead_ends.hpp"
#include "headings.hpp"
#include "load/file_error.hpp"
#include "load/number_text.hpp"
#include "load/printable_text.hpp"
#include "osm_reader.hpp"
#include "projection.hpp"
#include "street_network.hpp"
#include "world_build.hpp"

namespace velmora::osm {

namespace {

// Reading is most of the work; the rest is shared out by stage.
constexpr double kReadShare = 0.7;

// Without a callback nothing is reported and nothing is cancelled here. A callback that returns
// false ends the import through ImportCancelled, even at the final call with fraction 1.
void Step(const ProgressCallback& progress, double fraction, const char* stage) {
    if (progress && !progress({fraction, stage})) {
        throw ImportCancelled();
    }
}

// Lists at most ten ids: twelve give ten and then ", ...", while exactly ten end without it.
std::string IdList(const std::vector<int64_t>& ids) {
    std::string text;
    for (std::size_t i = 0; i < ids.size() && i < 10; ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(ids[i]);
    }
    return ids.size() > 10 ? text + ", ..." : text;
}

// What the reading left out or changed, before any junction is made.
void NoteReading(const OsmData& data, ChangeLog& log) {
    for (const auto& [highway, ways] : data.ignoredClasses) {
        log.Add("class-ignored", CountOf(ways, "way") + " of class " + PrintableText(highway) +
                                     ": not a kept road class");
    }
    if (data.streetAreas > 0) {
        log.Add("area-ignored",
                CountOf(data.streetAreas, "street") + " mapped as an area (area=yes): left out");
    }
    if (data.waysOutsideBox > 0) {
        log.Add("outside-box", CountOf(data.waysOutsideBox, "street way") +
                                   " wholly outside the box or the file: left out");
    }
    // An empty list logs nothing. The text may cut the ids short, but the entry itself is given
    // them all.
    const auto listed = [&](const char* kind, const std::vector<int64_t>& ways, const char* what) {
        if (!ways.empty()) {
            log.Add(kind, CountOf(ways.size(), "street way") + " " + what + ": " + IdList(ways),
                    ways);
        }
    };
    listed("cut-by-box", data.waysCutByBox, "cut by the edge of the box, ending there");
    listed("missing-nodes", data.waysMissingNodes,
           "cut where the file lacks their nodes, ending there");
    listed("one-way", data.onewayWays,
           "mapped one-way, made two-way as every road of the world is");
}

std::string NoStreets(const OsmData& data, const ImportOptions& options) {
    std::string classes;
    for (const std::string& name : options.roadClasses) {
        classes += (classes.empty() ? "" : ", ") + PrintableText(name);
    }
    return "no streets of the classes kept (" + classes + ")" +
           (options.box ? " inside the box" : "") + " among its " + CountOf(data.waysRead, "way");
}

void FillReadingFigures(const OsmData& data, const ImportOptions& options,
                        const std::string& source, ImportReport& report) {
    report.source = source;
    report.pixelsPerMetre = options.pixelsPerMetre;
    report.mergeMetres = options.mergeMetres;
    report.box = options.box;
    report.roadClasses = options.roadClasses;
    report.sceneSeed = options.sceneSeed;
    report.nodesRead = data.nodesRead;
    report.waysRead = data.waysRead;
    report.streetWays = data.streetWays;
    report.waysKept = data.waysKept;
}

// EdgeCount also takes in edges that are no longer alive, so a count above zero does not prove
// that a road is left.
bool HasRoads(const JunctionGraph& graph) {
    for (int e = 0; e < graph.EdgeCount(); ++e) {
        if (graph.Edge(e).alive) {
            return true;
        }
    }
    return false;
}

} // namespace

ImportResult ImportOsm(const std::filesystem::path& file, const ImportOptions& options,
                       const ProgressCallback& progress) {
    // Bad options give invalid_argument before the file is read; data without usable streets gives
    // FileError further down.
    if (const std::string fault = CheckOptions(options); !fault.empty()) {
        throw std::invalid_argument(fault);
    }
    const std::string fileName = file.string();
    OsmData data = ReadOsm(file, fileName, options, progress, kReadShare);
    if (data.runs.empty()) {
        throw FileError(fileName, 0, NoStreets(data, options));
    }
    ChangeLog log(data.classes);
    NoteReading(data, log);
    const Projection projection = ProjectionFor(data, options);
    const double metresPerPixel = 1 / options.pixelsPerMetre;

    Step(progress, 0.75, "joining crossings");
    const CrossingNetwork crossings = MergeCrossings(BuildStreetNetwork(data, projection),
                                                     options.mergeMetres, data.classes, log);
    // Bends keep a little more than the shortest road, as rounding to whole
    // pixels may shorten a road by one.
    JunctionGraph graph =
        BuildJunctionGraph(crossings, projection, (kMinRoadPixels + 2) * metresPerPixel, log);

    Step(progress, 0.8, "pruning dead ends");
    // Pruning before the fitting keeps roads that would go anyway from competing for headings at a
    // junction and costing another road its place.
    PruneDeadEnds(graph, metresPerPixel, log);
    int64_t islands = KeepLargestPart(graph, metresPerPixel, log);
    Step(progress, 0.85, "fitting junctions");
    ResolveJunctions(graph, data.classes, metresPerPixel, log);
    // Fitting can drop roads, which may leave new dead ends or split the network, so both passes
    // run again and the islands of both rounds are added up.
    PruneDeadEnds(graph, metresPerPixel, log);
    islands += KeepLargestPart(graph, metresPerPixel, log);
    // Checked after the last change to the graph. A broken junction at this point is a fault of
    // the import, not of the file, hence logic_error.
    if (const std::string broken = FindBrokenJunction(graph); !broken.empty()) {
        throw std::logic_error("the import left a " + broken);
    }
    if (!HasRoads(graph)) {
        throw FileError(fileName, 0,
                        "no street network is left once dead ends are pruned: the streets kept "
                        "form no loop that a car could drive round");
    }
    Step(progress, 0.95, "building the world");
    ImportResult result = BuildWorld(graph, projection, data, log);
    // The report is part of what BuildWorld returns, so figures from earlier stages are filled in
    // only now. It gets the bare file name, while errors carry the path as given.
    FillReadingFigures(data, options, file.filename().string(), result.report);
    result.report.nodesMerged = crossings.nodesMerged;
    result.report.islandsDropped = islands;
    // Taken after BuildWorld, which is also given the log, so that anything it adds is included.
    result.report.entries = log.TakeEntries();
    Step(progress, 1, "done");
    return result;
}

} // namespace velmora::osm
