/*
 * Streams an OpenStreetMap file through libosmium and gathers its streets, traffic signals and
 * areas in one OsmData. ReadOsm checks the file and hands it to ReadStreams, which reads the
 * relations first and then the nodes and ways. In that second pass each object goes through the
 * location index, then StreetHandler, then the area assembler, whose finished areas end up in
 * AreaHandler. Both handlers append to the same OsmData. Nodes must come before the ways that use
 * them, since a way gets its coordinates from the nodes already indexed.
 */
#include "osm_reader.hpp"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include <osmium/area/assembler.hpp>
#include <osmium/area/multipolygon_manager.hpp>
#include <osmium/handler.hpp>
#include <osmium/handler/node_locations_for_ways.hpp>
#include <osmium/index/map/flex_mem.hpp>
#include <osmium/io/any_input.hpp>
#include <osmium/visitor.hpp>

#include "area_tags.hpp"
#include "load/file_error.hpp"
#include "load/input_file.hpp"

namespace velmora::osm {

namespace {

// FlexMem keeps a sparse table for an extract and switches to a dense array
// when the ids fill their range, as in a whole city or country.
using LocationIndex =
    osmium::index::map::FlexMem<osmium::unsigned_object_id_type, osmium::Location>;
using LocationHandler = osmium::handler::NodeLocationsForWays<LocationIndex>;

// The first pass over the relations takes this share of the reading.
constexpr double kRelationShare = 0.1;

// An explicit oneway tag decides alone: a roundabout tagged oneway=no is two-way here, and so is a
// way with a value outside the list. Only without the tag do roundabouts and motorways count as
// one-way. The direction is not kept, so "-1" is the same as "yes".
bool IsOneWay(const osmium::TagList& tags, const char* highway) {
    const char* oneway = tags["oneway"];
    if (oneway != nullptr) {
        for (const char* yes : {"yes", "true", "1", "-1", "reversible", "alternating"}) {
            if (std::strcmp(oneway, yes) == 0) {
                return true;
            }
        }
        return false;
    }
    return tags.has_tag("junction", "roundabout") || tags.has_tag("junction", "circular") ||
           std::strcmp(highway, "motorway") == 0;
}

class StreetHandler : public osmium::handler::Handler {
  public:
    // Numbers the wanted classes in the order they first appear and skips repeats: primary,
    // service, primary gives primary 0 and service 1. StreetRun::highway holds these numbers, so
    // the list must not be reordered later.
    StreetHandler(const ImportOptions& options, OsmData& data) : m_box(options.box), m_data(data) {
        for (const std::string& name : options.roadClasses) {
            if (!m_classIndex.contains(name)) {
                m_classIndex.emplace(name, static_cast<uint16_t>(m_data.classes.size()));
                m_data.classes.push_back(name);
            }
        }
    }

    // Takes signals from the whole file, whatever the box, because nodes are read before it is
    // known which streets use them.
    void node(const osmium::Node& node) {
        ++m_data.nodesRead;
        if (node.tags().has_tag("highway", "traffic_signals")) {
            m_data.signalNodes.push_back(node.id());
        }
    }

    // The order of the tests decides where a way is counted: a street of an unwanted class that is
    // also an area goes to ignoredClasses, not to streetAreas. streetWays counts them all.
    void way(const osmium::Way& way) {
        ++m_data.waysRead;
        const char* highway = way.tags()["highway"];
        if (highway == nullptr) {
            return;
        }
        ++m_data.streetWays;
        const auto kept = m_classIndex.find(highway);
        if (kept == m_classIndex.end()) {
            ++m_data.ignoredClasses[highway];
            return;
        }
        if (way.tags().has_tag("area", "yes")) {
            ++m_data.streetAreas;
            return;
        }
        TakeRuns(way, kept->second, IsOneWay(way.tags(), highway));
    }

  private:
    // Reads the coordinates without libosmium's validity check, so the caller must have tested the
    // location first, as TakeRuns does. Without a box everything is inside.
    bool Inside(const osmium::Location& location) const {
        return !m_box ||
               m_box->Contains(location.lon_without_check(), location.lat_without_check());
    }

    // Splits the way where it leaves the box or the file; a run needs two nodes.
    void TakeRuns(const osmium::Way& way, uint16_t highway, bool oneway) {
        const std::size_t runsBefore = m_data.runs.size();
        bool cut = false;
        bool missing = false;
        bool open = false;
        StreetRun run;
        // Ends the open run. A single node makes no street, so its entry is taken off the shared
        // arrays again: a run with first 10 and count 1 shrinks them from 11 back to 10, and the
        // next run starts at 10.
        const auto close = [&](bool cutAtEnd) {
            run.cutAtEnd = cutAtEnd;
            if (run.count >= 2) {
                m_data.runs.push_back(run);
            } else {
                m_data.runNodes.resize(run.first);
                m_data.runLocations.resize(run.first);
            }
            open = false;
        };
        std::size_t index = 0;
        for (const osmium::NodeRef& ref : way.nodes()) {
            const bool valid = ref.location().valid();
            missing = missing || !valid;
            const bool inside = valid && Inside(ref.location());
            // Only a node with a known location outside the box counts as cut by the box; a node
            // without one is noted as missing. Both end the run in the same way.
            cut = cut || (valid && !inside);
            if (!inside) {
                if (open) {
                    // For nodes in, in, out, in, in this closes the first run with cutAtEnd set,
                    // and the fourth node opens a second one with cutAtStart set, as its index 3
                    // is above 0.
                    close(true);
                }
            } else if (!open || m_data.runNodes.back() != ref.ref()) {
                // A node that repeats the one just stored is skipped, so no run holds a piece of
                // zero length. The stored list is looked at only while a run is open, when it
                // cannot be empty.
                if (!open) {
                    run = StreetRun{way.id(),  static_cast<uint32_t>(m_data.runNodes.size()),
                                    0,         highway,
                                    index > 0, false};
                    open = true;
                }
                m_data.runNodes.push_back(ref.ref());
                m_data.runLocations.push_back({ref.location().x(), ref.location().y()});
                ++run.count;
            }
            // Counts skipped nodes too, so that a run opening after them knows the way began
            // earlier.
            ++index;
        }
        // A run still open here reaches the way's own last node, so nothing was cut off.
        if (open) {
            close(false);
        }
        // Also reached when the way had only lone nodes inside or no known locations. Such a way
        // enters none of the lists below, which name kept ways only.
        if (m_data.runs.size() == runsBefore) {
            ++m_data.waysOutsideBox;
            return;
        }
        ++m_data.waysKept;
        if (cut) {
            m_data.waysCutByBox.push_back(way.id());
        }
        if (missing) {
            m_data.waysMissingNodes.push_back(way.id());
        }
        if (oneway) {
            m_data.onewayWays.push_back(way.id());
        }
    }

    std::optional<GeoBox> m_box;
    OsmData& m_data;
    std::unordered_map<std::string, uint16_t> m_classIndex;
};

class AreaHandler : public osmium::handler::Handler {
  public:
    AreaHandler(const ImportOptions& options, OsmData& data) : m_box(options.box), m_data(data) {}

    void area(const osmium::Area& area) {
        const std::optional<AreaKind> kind = AreaKindOf(area.tags());
        if (!kind || !Touches(area.envelope())) {
            return;
        }
        RawArea raw;
        raw.osmId = area.orig_id();
        raw.fromWay = area.from_way();
        raw.kind = *kind;
        // Other kinds keep height and levels at 0.
        if (*kind == AreaKind::Building) {
            raw.heightMetres = BuildingHeight(area.tags());
            raw.levels = BuildingLevels(area.tags());
        }
        // Each outer ring is followed directly by its own holes, with raw.outer telling them
        // apart.
        for (const osmium::OuterRing& outer : area.outer_rings()) {
            AddRing(raw, outer, true);
            for (const osmium::InnerRing& inner : area.inner_rings(outer)) {
                AddRing(raw, inner, false);
            }
        }
        m_data.areas.push_back(std::move(raw));
    }

  private:
    // Compares bounding boxes, so an area that reaches over the edge, or surrounds the box with no
    // node inside, is kept whole. With a box from 13.0 to 13.1 east, an area from 13.09 to 13.2
    // passes in longitude. An invalid envelope is turned away before its corners are read.
    bool Touches(const osmium::Box& envelope) const {
        if (!m_box || !envelope.valid()) {
            return envelope.valid();
        }
        return envelope.bottom_left().lon() <= m_box->east &&
               envelope.top_right().lon() >= m_box->west &&
               envelope.bottom_left().lat() <= m_box->north &&
               envelope.top_right().lat() >= m_box->south;
    }

    static void AddRing(RawArea& raw, const osmium::NodeRefList& ring, bool outer) {
        std::vector<LonLat> points;
        points.reserve(ring.size());
        for (const osmium::NodeRef& ref : ring) {
            points.push_back({ref.location().x(), ref.location().y()});
        }
        raw.rings.push_back(std::move(points));
        raw.outer.push_back(outer);
    }

    std::optional<GeoBox> m_box;
    OsmData& m_data;
};

// An empty callback never cancels. The exception leaves the reading loop at once and drops what
// was gathered so far.
void Report(const ProgressCallback& progress, double fraction) {
    if (progress && !progress({fraction, "reading"})) {
        throw ImportCancelled();
    }
}

// The file must be a readable regular file that libosmium knows by its name.
osmium::io::File OpenableFile(const std::filesystem::path& file, const std::string& fileName) {
    {
        // The probe lives only in this block, so it is gone before libosmium opens the file
        // itself.
        CInputFile probe(file, fileName);
        if (probe.Size() == 0) {
            throw FileError(fileName, 0, "the file is empty");
        }
    }
    osmium::io::File input(file.string());
    if (input.format() == osmium::io::file_format::unknown) {
        throw FileError(fileName, 0,
                        "not an OpenStreetMap file name: expected .osm, .osm.bz2, .osm.gz or "
                        ".osm.pbf");
    }
    return input;
}

void ReadStreams(const osmium::io::File& input, const ImportOptions& options, OsmData& data,
                 const ProgressCallback& progress, double share) {
    const osmium::area::Assembler::config_type assemblerConfig;
    osmium::area::MultipolygonManager<osmium::area::Assembler> areas{assemblerConfig, AreaFilter()};
    // Must run before the second pass: the manager learns here which ways the multipolygons need,
    // and collects them as they stream by.
    osmium::relations::read_relations(input, areas);
    Report(progress, share * kRelationShare);

    LocationIndex index;
    LocationHandler locations{index};
    // A way may run on beyond an extract's nodes: those nodes have no
    // location, and the way is cut there.
    locations.ignore_errors();
    StreetHandler streets(options, data);
    AreaHandler areaHandler(options, data);
    osmium::io::Reader reader{input, osmium::osm_entity_bits::node | osmium::osm_entity_bits::way};
    // At least 1, so that a size reported as 0 does not divide by zero below.
    const double size = std::max<double>(1, static_cast<double>(reader.file_size()));
    while (osmium::memory::Buffer buffer = reader.read()) {
        // The handlers see each object in this order, so a way has its locations filled in before
        // the streets and the areas look at it.
        osmium::apply(buffer, locations, streets,
                      areas.handler([&](osmium::memory::Buffer&& assembled) {
                          osmium::apply(assembled, areaHandler);
                      }));
        // Halfway through the file with a share of 0.5 this reports 0.5 * (0.1 + 0.9 * 0.5) =
        // 0.275.
        const double read = std::min(1.0, static_cast<double>(reader.offset()) / size);
        Report(progress, share * (kRelationShare + (1 - kRelationShare) * read));
    }
    // Closed by hand so that a late reading error is raised here; a destructor could not pass it
    // on.
    reader.close();
}

} // namespace

OsmData ReadOsm(const std::filesystem::path& file, const std::string& fileName,
                const ImportOptions& options, const ProgressCallback& progress, double share) {
    // Stays outside the try block, so its own FileErrors keep their wording.
    const osmium::io::File input = OpenableFile(file, fileName);
    OsmData data;
    try {
        ReadStreams(input, options, data, progress, share);
    } catch (const ImportCancelled&) {
        // ImportCancelled is a std::exception too: without this earlier handler a cancelled import
        // would be reported as an unreadable file.
        throw;
    } catch (const std::exception& error) {
        throw FileError(fileName, 0,
                        std::string("not readable as OpenStreetMap data: ") + error.what());
    }
    // Sorted first, because std::unique removes only neighbouring duplicates.
    std::sort(data.signalNodes.begin(), data.signalNodes.end());
    data.signalNodes.erase(std::unique(data.signalNodes.begin(), data.signalNodes.end()),
                           data.signalNodes.end());
    return data;
}

} // namespace velmora::osm
