/*
 * Turns the real ground areas and buildings of a city description into ground patches, trees and
 * blocks for the painter. GroundOutline carries map points onto the ground, and the layouts, the
 * keep-off lists and the footprints all work on its polygons. CheckFeatures refuses short outlines
 * and negative heights up front; the layouts still test the corner count, because corners that
 * coincide are merged on the way. Colours and tree spots come from the caller's random stream as
 * the work goes, so the order of the steps is part of the picture.
 */
#include "city_features.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "area_set.hpp"
#include "block_land.hpp"
#include "block_layouts.hpp"
#include "building_colours.hpp"
#include "paint/ground.hpp"
#include "paint/palette.hpp"
#include "paint/road_measure.hpp"
#include "prism_painter.hpp"
#include "street_geometry.hpp"

namespace velmora::paint {

namespace {

using namespace BuildingColours;

// In world units: the water is drawn this much smaller than its outline, and its islands this much
// larger, which leaves the shore showing between.
constexpr double kShoreWidth = 2.5;
// From the start of one row to the start of the next; a row is 1 wide, so 2.2 of plain crop lies
// between two rows.
constexpr double kFieldRowPitch = 3.2;
// Ground per attempt to plant a tree, and the most attempts, by kind.
constexpr double kParkGroundPerTree = 350;
constexpr double kWoodGroundPerTree = 90;
// Bounds the work on huge areas: a wood reaches the cap at 90 * 5000 = 450,000 units of ground,
// and beyond that its trees stand thinner.
constexpr int kMostTreeAttempts = 5000;
// A storey's windows are drawn only when it stands at least this tall.
constexpr double kSmallestStorey = 3;

const QColor kWoodFloor{122, 156, 92};
const QColor kCrops[] = {
    {204, 194, 132}, {184, 184, 116}, {140, 170, 96}, {174, 152, 112}, {168, 186, 112}};

// The shoelace sum over the edges, the last corner joined back to the first by the modulo. Its
// sign depends on the winding and is dropped: a square of 10 by 10 gives 200 either way, hence
// 100.
double Area(const QPolygonF& polygon) {
    double twice = 0;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF& a = polygon[i];
        const QPointF& b = polygon[(i + 1) % polygon.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return std::abs(twice) / 2;
}

// Scatters trees by trial: random spots in the bounding box, of which CBlockLand keeps those that
// fit. The number of attempts follows the area, not the box, so a thin or slanted area ends up
// with fewer trees than attempts. With 3500 units of ground at 350 per tree there are 10 attempts.
void PlantIn(const QPolygonF& area, double groundPerTree, double conifers,
             const CRoadClearance& roads, const CAreaSet& keepOff, CRandomStream& random,
             CScenery& scenery) {
    CBlockLand land(area, roads, keepOff);
    const QRectF box = area.boundingRect();
    const int attempts = static_cast<int>(
        std::min<double>(kMostTreeAttempts, std::ceil(Area(area) / groundPerTree)));
    for (int i = 0; i < attempts; ++i) {
        const QPointF at(random.Range(box.left(), box.right()),
                         random.Range(box.top(), box.bottom()));
        TreeSpec tree = CityTree(at, random.Range(4, 7), random);
        tree.conifer = random.Chance(conifers);
        if (land.Fits(tree)) {
            // Recorded at once, so that the attempts after this one keep apart from the tree.
            land.Take(tree);
            scenery.Add(tree);
        }
    }
}

// Rows of a darker shade across the field, cut to its outline.
void Furrow(const QPolygonF& field, const QColor& crop, CRandomStream& random,
            std::vector<GroundPatch>& ground) {
    const QRectF box = field.boundingRect();
    const bool alongU = random.Chance(0.5);
    // The extent across the rows, which is the height of the box when the rows run along its
    // width.
    const double span = alongU ? box.height() : box.width();
    // The condition keeps the whole width of a row inside the box. With a span of 10 the rows
    // start at 1.5, 4.7 and 7.9; the next, at 11.1, would lie outside.
    for (double s = 1.5; s + 1 <= span; s += kFieldRowPitch) {
        const QRectF row = alongU ? QRectF(box.left(), box.top() + s, box.width(), 1)
                                  : QRectF(box.left() + s, box.top(), 1, box.height());
        const QPolygonF cut = QPolygonF(row).intersected(field);
        // A row can miss the field altogether where the outline is narrower than its box.
        if (!cut.isEmpty()) {
            ground.push_back({cut, crop.darker(106)});
        }
    }
}

// `outline` with `holes` cut out, as one polygon for the odd-even rule: each
// hole joined to the outline's first corner by a seam walked there and back.
QPolygonF WithHoles(QPolygonF outline, const std::vector<QPolygonF>& holes) {
    if (outline.isEmpty()) {
        return outline;
    }
    const QPointF start = outline.first();
    // Closes the ring before the first seam leaves it. Outline A B C with hole P Q R becomes A B C
    // A P Q R P A: the seam A-P is walked both ways and so encloses nothing.
    outline << start;
    for (const QPolygonF& hole : holes) {
        // A hole whose corners merged into fewer than three has no inside, and an empty one has no
        // first corner to join to.
        if (hole.size() >= 3) {
            outline << hole << hole.first() << start;
        }
    }
    return outline;
}

// The holes on the ground, pushed outwards by `grownBy` through a negative inset. Holes that
// shrank below three corners are passed on as they are, and WithHoles leaves them out.
std::vector<QPolygonF> HolesOf(const GroundArea& area, double grownBy) {
    std::vector<QPolygonF> holes;
    for (const std::vector<MapPointF>& hole : area.holes) {
        const QPolygonF outline = GroundOutline(hole);
        holes.push_back(grownBy > 0 && outline.size() >= 3 ? Inset(outline, -grownBy) : outline);
    }
    return holes;
}

// Adds the patches of one area from the bottom up, then whatever grows on it. The outline with its
// holes serves both as the patch and as the land for trees or rows.
void LayOutArea(const GroundArea& area, const CRoadClearance& roads, const CAreaSet& keepOff,
                CRandomStream& random, std::vector<GroundPatch>& ground, CScenery& scenery) {
    const QPolygonF outline = WithHoles(GroundOutline(area.outline), HolesOf(area, 0));
    if (outline.size() < 3) {
        return; // every corner at one point: nothing to draw
    }
    switch (area.kind) {
    case GroundKind::Water:
        // The shore fills the whole shape and the smaller water goes over it, so the two must be
        // added in this order. Growing the holes by the same width gives islands a rim of shore
        // too.
        ground.push_back({outline, Palette::kShore});
        ground.push_back(
            {WithHoles(Inset(GroundOutline(area.outline), kShoreWidth), HolesOf(area, kShoreWidth)),
             Palette::kWater});
        return;
    case GroundKind::Park:
        ground.push_back({outline, Palette::kPark});
        PlantIn(outline, kParkGroundPerTree, 0.12, roads, keepOff, random, scenery);
        return;
    case GroundKind::Wood:
        ground.push_back({outline, kWoodFloor});
        PlantIn(outline, kWoodGroundPerTree, 0.4, roads, keepOff, random, scenery);
        return;
    case GroundKind::Field: {
        // Picked once and handed to Furrow, so that the rows are a shade of the very colour
        // beneath them.
        const QColor crop = Pick(kCrops, random);
        ground.push_back({outline, crop});
        Furrow(outline, crop, random, ground);
        return;
    }
    }
}

// The number of levels wins over a height in metres, and a building with neither gets the default
// number of levels; zero means not given. At 2 pixels per metre, a building of 12 metres without
// levels comes out 24 high.
double HeightInPixels(const BuildingFootprint& building, double pixelsPerMetre) {
    const double metres = building.levels > 0 ? building.levels * BuildingFootprint::kMetresPerLevel
                          : building.metres > 0 ? building.metres
                                                : BuildingFootprint::kDefaultLevels *
                                                      BuildingFootprint::kMetresPerLevel;
    return metres * pixelsPerMetre;
}

// What no tree of a park or wood stands on: the water (a pond in a park)
// and the buildings.
std::vector<QPolygonF> TreesKeepOff(const CityDescription& city) {
    std::vector<QPolygonF> keepOff;
    for (const GroundArea& area : city.areas) {
        if (area.kind == GroundKind::Water) {
            // The outer outline without its holes, so an island in the water gets no trees from a
            // park or wood around it either.
            keepOff.push_back(GroundOutline(area.outline));
        }
    }
    for (const BuildingFootprint& building : city.buildings) {
        keepOff.push_back(GroundOutline(building.outline));
    }
    return keepOff;
}

} // namespace

void CheckFeatures(const CityDescription& city) {
    for (std::size_t b = 0; b < city.buildings.size(); ++b) {
        const BuildingFootprint& building = city.buildings[b];
        if (building.outline.size() < 3) {
            throw std::invalid_argument("building " + std::to_string(b) + " has " +
                                        std::to_string(building.outline.size()) +
                                        " corners; an outline needs at least three");
        }
        // Zero passes, since HeightInPixels reads it as not given.
        if (building.levels < 0 || building.metres < 0) {
            throw std::invalid_argument("building " + std::to_string(b) + " has a negative height");
        }
    }
    for (std::size_t a = 0; a < city.areas.size(); ++a) {
        if (city.areas[a].outline.size() < 3) {
            throw std::invalid_argument("ground area " + std::to_string(a) + " has " +
                                        std::to_string(city.areas[a].outline.size()) +
                                        " corners; an outline needs at least three");
        }
        // Holes are held to the same rule as outlines, and the message names the area they belong
        // to.
        for (const std::vector<MapPointF>& hole : city.areas[a].holes) {
            if (hole.size() < 3) {
                throw std::invalid_argument("a hole in ground area " + std::to_string(a) + " has " +
                                            std::to_string(hole.size()) +
                                            " corners; an outline needs at least three");
            }
        }
    }
}

QPolygonF GroundOutline(const std::vector<MapPointF>& outline) {
    // The origin is the same as that of the ground PaintCityMap draws with, so these polygons line
    // up with its streets.
    static const CGround kMapGround(QPointF(0, 0));
    QPolygonF polygon;
    for (const MapPointF& p : outline) {
        const QPointF world = kMapGround.World(QPointF(p.x, p.y));
        // Repeated corners would make edges of no length. Corners A A B C A leave A B C A here,
        // and the check after the loop drops the closing A.
        if (polygon.isEmpty() || polygon.last() != world) {
            polygon << world;
        }
    }
    // The size is tested because a lone point equals itself and would otherwise be removed as its
    // own closing corner.
    if (polygon.size() > 1 && polygon.first() == polygon.last()) {
        polygon.removeLast();
    }
    return CounterClockwise(polygon);
}

void LayOutAreas(const CityDescription& city, const CRoadClearance& roads, CRandomStream& random,
                 std::vector<GroundPatch>& ground, CScenery& scenery) {
    // Built once from the whole city before any area is laid out, so a pond listed after its park
    // still keeps the park's trees away.
    const CAreaSet keepOff(TreesKeepOff(city));
    for (const GroundArea& area : city.areas) {
        LayOutArea(area, roads, keepOff, random, ground, scenery);
    }
}

std::vector<QPolygonF> AreasToKeepOff(const CityDescription& city) {
    std::vector<QPolygonF> keepOff;
    keepOff.reserve(city.areas.size());
    for (const GroundArea& area : city.areas) {
        // Areas of all kinds count here, unlike in TreesKeepOff, and their holes are ignored:
        // nothing generated goes into a hole either.
        keepOff.push_back(GroundOutline(area.outline));
    }
    return keepOff;
}

// The one rule for both AddFootprints and BuildingsOnStreets, so that the buildings reported as
// standing on streets are those the painter leaves out for it.
bool KeepsOffStreets(const QPolygonF& footprint, const CRoadClearance& roads) {
    return roads.Clear(footprint, RoadMeasure::kPavement);
}

void AddFootprints(const CityDescription& city, const CRoadClearance& roads, CRandomStream& random,
                   CScenery& scenery) {
    // The height of one storey in pixels, the same for the whole city because it depends on the
    // scale alone.
    const double storey = BuildingFootprint::kMetresPerLevel * city.pixelsPerMetre;
    for (const BuildingFootprint& footprint : city.buildings) {
        PrismSpec building;
        building.footprint = GroundOutline(footprint.outline);
        if (building.footprint.size() < 3 || !KeepsOffStreets(building.footprint, roads)) {
            // Skipped before any random number is drawn, so a building left out does not change
            // the colours of those after it.
            continue; // nothing to draw, or standing on a street
        }
        building.wallHeight = HeightInPixels(footprint, city.pixelsPerMetre);
        // On a small scale the rows of windows would run together, so a storey below 3 pixels sets
        // 0 and one of exactly 3 keeps its windows.
        building.floorHeight = storey >= kSmallestStorey ? storey : 0;
        building.wall = random.Chance(0.5) ? Pick(kFlatWalls, random) : Pick(kHouseWalls, random);
        // Qt darkens by a factor above 100 and lightens by one below it, so a factor starting at
        // 96 lets some roofs come out slightly lighter than the base colour.
        building.roofColour = kFlatRoof.darker(96 + random.Below(14));
        building.window = kWindow;
        scenery.Add(building);
    }
}

} // namespace velmora::paint
