#include "import_world/world_folder.hpp"

#include <algorithm>
#include <map>
#include <utility>

#include "import/world_texts.hpp"
#include "load/signals_file.hpp"
#include "paint/city_graph.hpp"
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
// building's roof.
void AddBuildings(const MapFeatures& features, paint::CityDescription& city) {
    for (const Building& building : features.buildings) {
        for (const Ring& ring : building.rings) {
            if (ring.outer && ring.points.size() >= 3) {
                city.buildings.push_back(
                    {Outline(ring), static_cast<double>(building.levels), building.heightMetres});
            }
        }
    }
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
paint::CityDescription DescribeImport(const ImportResult& result) {
    paint::CityDescription city = paint::DescribeRoadGraph(result.junctions);
    for (std::size_t j = 0; j < city.junctions.size(); ++j) {
        city.junctions[j].label = result.labels[j];
    }
    AddCourses(result, city);
    AddBuildings(result.features, city);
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

// The files an imported world has beyond a painted one.
void WriteImportFiles(const ImportResult& result, const std::filesystem::path& directory) {
    paint::WriteText(SignalsJson(result), directory / kSignalsFile);
    paint::WriteText(ControllersText(result), directory / kSignalsFileName);
    paint::WriteText(ReportJson(result.report), directory / kReportFile);
    paint::WriteText(AttributionText(), directory / kAttributionFile);
}

} // namespace

void WriteImportedWorld(const ImportResult& result, const std::filesystem::path& directory) {
    paint::WriteWorldFolder(
        DescribeImport(result), directory, PictureFor(result),
        [&](const std::filesystem::path& files) { WriteImportFiles(result, files); });
}

} // namespace velmora::osm
