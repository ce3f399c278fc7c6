/*
 * Paints a city description into one picture: checks first, then layout into patches and scenery,
 * then drawing from the ground up. A description with buildings of its own shows those; one
 * without gets generated blocks and countryside that keep off its real areas. BuildingsOnStreets
 * repeats the street planning without painting, to tell which buildings the picture leaves out
 * because of a street.
 */
#include "paint/city_map.hpp"

#include <QPainter>
#include <algorithm>

#include "area_set.hpp"
#include "city_features.hpp"
#include "countryside.hpp"
#include "graph_blocks.hpp"
#include "graph_scenery.hpp"
#include "ground_patch.hpp"
#include "paint/bmp_writer.hpp"
#include "paint/city_graph.hpp"
#include "paint/ground.hpp"
#include "paint/palette.hpp"
#include "random_stream.hpp"
#include "road_clearance.hpp"
#include "scenery.hpp"
#include "street_painter.hpp"
#include "street_plan.hpp"

namespace velmora::paint {

namespace {

// The ground that the map shows, in world coordinates.
QRectF WorldBounds(const QSize& size, const CGround& ground) {
    // The picture's corners need not form an upright rectangle on the ground, so the box around
    // them can hold more ground than is shown.
    QPolygonF corners;
    for (QPointF p : {QPointF(0, 0), QPointF(size.width(), 0), QPointF(size.width(), size.height()),
                      QPointF(0, size.height())}) {
        corners << ground.World(p);
    }
    return corners.boundingRect();
}

} // namespace

QSize MapSizeOf(const CityDescription& city) {
    // A size counts when both sides are given; otherwise the map reaches one margin beyond the
    // rightmost and the lowest junction. Starting from 1 keeps the picture from being empty.
    if (city.mapWidth > 0 && city.mapHeight > 0) {
        return {city.mapWidth, city.mapHeight};
    }
    int right = 1;
    int bottom = 1;
    for (const CityJunction& junction : city.junctions) {
        right = std::max(right, junction.x + CityDescription::kMargin);
        bottom = std::max(bottom, junction.y + CityDescription::kMargin);
    }
    return {right, bottom};
}

QImage PaintCityMap(const CityDescription& city) {
    // The checks come before the picture is allocated, so a bad description or an excessive size
    // fails early.
    const std::vector<Junction> junctions = RoadGraphOf(city);
    CheckFeatures(city);
    const QSize size = MapSizeOf(city);
    CheckBmpSize(size.width(), size.height());

    QImage map(size, QImage::Format_RGB32);
    map.fill(Palette::kMeadow);
    CRandomStream random(city.seed);
    // Each part draws from a stream of its own, so the amount of numbers one part uses does not
    // shift the others: more trees in a park leave the generated houses as they were.
    CRandomStream speckles = random.Fork(1);
    CRandomStream town = random.Fork(2);
    CRandomStream country = random.Fork(3);
    CRandomStream areas = random.Fork(4);
    SpeckleMeadow(map, speckles);

    const CGround ground(QPointF(0, 0));
    const StreetPlan streets = PlanStreets(junctions, CRoadCourses(city));
    const CRoadClearance roads(streets);
    std::vector<GroundPatch> patches;
    CScenery scenery;
    // The real ground goes over whatever the painter lays out of its own.
    std::vector<GroundPatch> realGround;
    // Laid out first but kept apart, and appended to the patches after the generated ground so
    // that it is drawn over it.
    LayOutAreas(city, roads, areas, realGround, scenery);
    if (city.buildings.empty()) {
        const CAreaSet keepOff(AreasToKeepOff(city));
        const std::vector<GraphBlock> blocks = FindBlocks(junctions);
        LayOutGraphBlocks(blocks, roads, keepOff, town, patches, scenery);
        LayOutGraphCountryside(WorldBounds(size, ground), blocks, roads, keepOff, country, patches,
                               scenery);
    } else {
        AddFootprints(city, roads, town, scenery);
    }
    patches.insert(patches.end(), realGround.begin(), realGround.end());

    QPainter painter(&map);
    painter.setRenderHint(QPainter::Antialiasing);
    // The order is what hides things properly: streets cover the ground, and buildings and trees,
    // which rise above it, cover both.
    PaintGround(painter, ground, patches);
    PaintStreets(painter, ground, streets);
    scenery.Paint(painter, ground);
    return map;
}

std::vector<std::size_t> BuildingsOnStreets(const CityDescription& city) {
    const CRoadClearance roads(PlanStreets(RoadGraphOf(city), CRoadCourses(city)));
    std::vector<std::size_t> onStreets;
    for (std::size_t b = 0; b < city.buildings.size(); ++b) {
        const QPolygonF footprint = GroundOutline(city.buildings[b].outline);
        // An outline with fewer than three distinct corners is not reported, although
        // AddFootprints leaves it out too: it has no ground to stand on a street with.
        if (footprint.size() >= 3 && !KeepsOffStreets(footprint, roads)) {
            onStreets.push_back(b);
        }
    }
    return onStreets;
}

} // namespace velmora::paint
