#include "import_world/world_folder.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "import/world_texts.hpp"
#include "load/signals_file.hpp"
#include "paint/city_graph.hpp"
#include "paint/city_map.hpp"
#include "paint/city_save.hpp"
#include "paint/world_folder.hpp"

namespace velmora::osm {

namespace {

std::vector<paint::MapPointF> Outline(const Ring& ring) {
    std::vector<paint::MapPointF> outline;
    outline.reserve(ring.points.size());
    for (const MapPoint& p : ring.points) {
        outline.push_back({p.x, p.y});
    }
    return outline;
}

paint::GroundKind PaintKind(GroundKind kind) {
    switch (kind) {
    case GroundKind::Water:
        return paint::GroundKind::Water;
    case GroundKind::Park:
        return paint::GroundKind::Park;
    case GroundKind::Wood:
        return paint::GroundKind::Wood;
    case GroundKind::Field:
        break;
    }
    return paint::GroundKind::Field;
}

// The street between the two junctions of each road, without its ends (the
// junction centres), found from either end.
void AddCourses(const ImportResult& result, paint::CityDescription& city) {
    std::map<std::pair<int, int>, const RoadShape*> shapes;
    for (const RoadShape& road : result.roads) {
        shapes[{road.from, road.to}] = &road;
    }
    for (paint::CityRoad& road : city.roads) {
        bool reversed = false;
        auto found = shapes.find({road.a, road.b});
        if (found == shapes.end()) {
            found = shapes.find({road.b, road.a});
            reversed = true;
        }
        if (found == shapes.end() || found->second->points.size() <= 2) {
            continue;
        }
        const std::vector<MapPoint>& points = found->second->points;
        for (std::size_t i = 1; i + 1 < points.size(); ++i) {
            road.via.push_back({points[i].x, points[i].y});
        }
        if (reversed) {
            std::reverse(road.via.begin(), road.via.end());
        }
    }
}

// Each outer ring a building of its own: the map shows a courtyard as the
// building's roof. Gives the import's building of each.
std::vector<std::size_t> AddBuildings(const MapFeatures& features, paint::CityDescription& city) {
    std::vector<std::size_t> owners;
    for (std::size_t b = 0; b < features.buildings.size(); ++b) {
        const Building& building = features.buildings[b];
        for (const Ring& ring : building.rings) {
            if (ring.outer && ring.points.size() >= 3) {
                city.buildings.push_back(
                    {Outline(ring), static_cast<double>(building.levels), building.heightMetres});
                owners.push_back(b);
            }
        }
    }
    return owners;
}

// Each outer ring a piece of ground with the inner rings that follow it as
// its holes.
void AddGround(const MapFeatures& features, paint::CityDescription& city) {
    for (const GroundArea& area : features.grounds) {
        paint::GroundArea* piece = nullptr;
        for (const Ring& ring : area.rings) {
            if (ring.points.size() < 3) {
                continue;
            }
            if (ring.outer) {
                piece = &city.areas.emplace_back();
                piece->kind = PaintKind(area.kind);
                piece->outline = Outline(ring);
            } else if (piece != nullptr) {
                piece->holes.push_back(Outline(ring));
            }
        }
    }
}

// The imported city as the painter takes it: the junctions in file order
// with their labels, each two-way road once along its street, the buildings
// and the ground, on the import's map at its scale.
paint::CityDescription DescribeImport(const ImportResult& result,
                                      std::vector<std::size_t>& buildingOwners) {
    paint::CityDescription city = paint::DescribeRoadGraph(result.junctions);
    for (std::size_t j = 0; j < city.junctions.size(); ++j) {
        city.junctions[j].label = result.labels[j];
    }
    AddCourses(result, city);
    buildingOwners = AddBuildings(result.features, city);
    AddGround(result.features, city);
    city.mapWidth = result.mapWidth;
    city.mapHeight = result.mapHeight;
    city.pixelsPerMetre = result.report.pixelsPerMetre;
    city.seed = result.report.sceneSeed;
    return city;
}

// A map within the painter's picture size is painted whole; a larger one
// is graph-only, its streets drawn where the view is.
paint::MapPicture PictureFor(const ImportResult& result) {
    return static_cast<long long>(result.mapWidth) * result.mapHeight <= paint::kMaxPaintedPixels
               ? paint::MapPicture::Painted
               : paint::MapPicture::GraphOnly;
}

// The lights' controllers: the cycle where OpenStreetMap marks traffic
// signals, none at the other junctions, which work as unlit crossings do.
std::string ControllersText(const ImportResult& result) {
    std::vector<SignalSettings> settings(result.junctions.size());
    for (SignalSettings& s : settings) {
        s.kind = SignalKind::kNone;
    }
    for (const SignalSite& site : result.signalSites) {
        settings[static_cast<std::size_t>(site.junction)].kind = SignalKind::kCycle;
    }
    return SignalsText(settings, result.junctions);
}

std::string BuildingName(const Building& building) {
    return (building.fromWay ? "way " : "relation ") + std::to_string(building.osmId);
}

// The buildings that the map leaves out because a street crosses them there,
// the painter's streets being wider than most real ones: one line for all.
void NoteBuildingsOnStreets(const paint::CityDescription& city,
                            const std::vector<std::size_t>& owners, ImportReport& report,
                            const MapFeatures& features) {
    std::set<std::size_t> left;
    for (std::size_t footprint : paint::BuildingsOnStreets(city)) {
        left.insert(owners[footprint]);
    }
    if (left.empty()) {
        return;
    }
    std::string names;
    std::vector<int64_t> ways;
    int named = 0;
    for (std::size_t b : left) {
        const Building& building = features.buildings[b];
        if (named++ < 10) {
            names += (named == 1 ? "" : ", ") + BuildingName(building);
        }
        if (building.fromWay) {
            ways.push_back(building.osmId);
        }
    }
    names += left.size() > 10 ? ", ..." : "";
    const std::string count =
        left.size() == 1 ? "1 building" : std::to_string(left.size()) + " buildings";
    report.entries.push_back({"building-on-street",
                              count + " where the map draws a street, left off the map: " + names,
                              std::move(ways),
                              {}});
}

// A graph-only map shows the streets alone.
void NoteGraphOnly(const ImportResult& result, ImportReport& report) {
    report.entries.push_back(
        {"map-graph-only",
         "the map of " + std::to_string(result.mapWidth) + " x " +
             std::to_string(result.mapHeight) +
             " px is too large to paint whole: it shows the streets alone, without the " +
             std::to_string(result.features.buildings.size()) + " buildings and " +
             std::to_string(result.features.grounds.size()) + " areas of ground read",
         {},
         {}});
}

// The files an imported world has beyond a painted one.
void WriteImportFiles(const ImportResult& result, const std::filesystem::path& directory) {
    paint::WriteText(SignalsJson(result), directory / kSignalsFile);
    paint::WriteText(ControllersText(result), directory / kSignalsFileName);
    paint::WriteText(ReportJson(result.report), directory / kReportFile);
    paint::WriteText(AttributionText(), directory / kAttributionFile);
}

} // namespace

void WriteImportedWorld(ImportResult& result, const std::filesystem::path& directory) {
    std::vector<std::size_t> owners;
    const paint::CityDescription city = DescribeImport(result, owners);
    const paint::MapPicture picture = PictureFor(result);
    if (picture == paint::MapPicture::Painted) {
        NoteBuildingsOnStreets(city, owners, result.report, result.features);
    } else if (!result.features.buildings.empty() || !result.features.grounds.empty()) {
        NoteGraphOnly(result, result.report);
    }
    paint::WriteWorldFolder(city, directory, picture, [&](const std::filesystem::path& files) {
        WriteImportFiles(result, files);
    });
}

} // namespace velmora::osm
