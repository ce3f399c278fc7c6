/*
 * Selects the roads and junctions that touch a map, keeps them in two grids by their painted
 * boxes, and paints those near a requested area. The constructor does the selecting and the
 * measuring once; PaintRoads then turns grid hits into a small street plan and leaves the drawing
 * to PaintStreets. Boxes include pavement or plate width, stretch and antialiasing, so that a
 * shape whose centre lies outside an area still shows up in it.
 */
#include "paint/road_layer.hpp"

#include <algorithm>
#include <cmath>

#include "box_grid.hpp"
#include "paint/ground.hpp"
#include "paint/palette.hpp"
#include "paint/road_measure.hpp"
#include "street_painter.hpp"
#include "street_plan.hpp"

namespace velmora::paint {

namespace {

// The most a world length grows on the map: the two ground axes are unit
// vectors on the screen, not quite at right angles.
double Stretch() {
    // A world vector (u, v) of length 1 has the squared map length 1 + 2uv times the dot product
    // of the axes, and uv lies between -1/2 and 1/2.
    return std::sqrt(1 + std::abs(QPointF::dotProduct(CGround::kEast, CGround::kNorth)));
}

// Map pixels that antialiasing adds around a shape.
constexpr double kFringe = 2;

QRectF Around(const Junction& j, double reach) {
    return QRectF(j.x - reach, j.y - reach, 2 * reach, 2 * reach);
}

} // namespace

// The grids report positions in `roads` and `nodes`, so each box list must run parallel to its own
// list. `extent` is the union of all boxes, rounded outwards to whole pixels.
struct CRoadLayer::Index {
    std::vector<std::pair<int, int>> roads; // from, to
    std::vector<int> nodes;
    CBoxGrid roadGrid;
    CBoxGrid nodeGrid;
    QRect extent;

    Index(std::vector<std::pair<int, int>> roadList, std::vector<int> nodeList,
          const std::vector<QRectF>& roadBoxes, const std::vector<QRectF>& nodeBoxes)
        : roads(std::move(roadList)), nodes(std::move(nodeList)), roadGrid(roadBoxes, kTileSide),
          nodeGrid(nodeBoxes, kTileSide) {
        QRectF all;
        for (const QRectF& box : roadBoxes) {
            all |= box;
        }
        for (const QRectF& box : nodeBoxes) {
            all |= box;
        }
        extent = all.toAlignedRect();
    }
};

// The layer keeps a pointer to `junctions` and stores indices into it, so the vector must outlive
// the layer and keep its order.
CRoadLayer::CRoadLayer(const std::vector<Junction>& junctions, const QSize& mapSize)
    : m_junctions(&junctions) {
    const QRect map(QPoint(0, 0), mapSize);
    auto offMap = [&](int j) { return !map.contains(junctions[j].x, junctions[j].y); };
    const double roadReach = RoadMeasure::kPavement * Stretch() + kFringe;
    const double plateReach = PlateReach() * Stretch() + kFringe;

    std::vector<std::pair<int, int>> roads;
    std::vector<QRectF> roadBoxes;
    std::vector<bool> painted(junctions.size(), false);
    ForEachRoad(junctions, [&](int from, int to) {
        // One end on the map is enough to keep a road. Both its ends are then marked, so that the
        // end off the map gets its plate too.
        if (!offMap(from) && !offMap(to)) {
            return;
        }
        roads.emplace_back(from, to);
        roadBoxes.push_back(
            (Around(junctions[from], roadReach) | Around(junctions[to], roadReach)));
        painted[from] = true;
        painted[to] = true;
    });
    std::vector<int> nodes;
    std::vector<QRectF> nodeBoxes;
    for (std::size_t j = 0; j < junctions.size(); ++j) {
        // Junctions on the map are kept even when no road leads to them.
        if (painted[j] || offMap(static_cast<int>(j))) {
            nodes.push_back(static_cast<int>(j));
            nodeBoxes.push_back(Around(junctions[j], plateReach));
        }
    }
    m_index = std::make_unique<Index>(std::move(roads), std::move(nodes), roadBoxes, nodeBoxes);
}

// The destructor and the moves are defined here, where Index is a complete type.
CRoadLayer::~CRoadLayer() = default;
CRoadLayer::CRoadLayer(CRoadLayer&&) noexcept = default;
CRoadLayer& CRoadLayer::operator=(CRoadLayer&&) noexcept = default;

bool CRoadLayer::Empty() const {
    return m_index->nodes.empty();
}

QRect CRoadLayer::Extent() const {
    return m_index->extent;
}

void CRoadLayer::PaintRoads(QPainter& painter, const QRect& area) const {
    const QRectF where(area);
    std::vector<int> roads;
    m_index->roadGrid.VisitNear(where, [&](int r) { roads.push_back(r); });
    std::vector<int> nodes;
    m_index->nodeGrid.VisitNear(where, [&](int n) { nodes.push_back(n); });
    // A road or plate that spans several cells of `area` is found in each.
    for (std::vector<int>* found : {&roads, &nodes}) {
        // std::unique drops only neighbouring repeats, hence the sorting. It also puts roads into
        // the plan in the same relative order whatever the area, so adjoining areas agree on it.
        std::sort(found->begin(), found->end());
        found->erase(std::unique(found->begin(), found->end()), found->end());
    }
    StreetPlan plan;
    for (int r : roads) {
        const auto [from, to] = m_index->roads[r];
        plan.streets.push_back(StreetOf(*m_junctions, from, to));
    }
    for (int n : nodes) {
        plan.nodes.push_back(StreetNodeOf(*m_junctions, m_index->nodes[n]));
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The shift brings the area's top left corner to the painter's origin: with an area starting
    // at (512, 256), map point (520, 260) lands on (8, 4).
    PaintStreets(painter, CGround(-QPointF(area.topLeft())), plan);
    painter.restore();
}

// The larger of the two margins used for the boxes in the constructor.
double CRoadLayer::Reach() {
    return std::max(RoadMeasure::kPavement, PlateReach()) * Stretch() + kFringe;
}

QColor CRoadLayer::GroundColour() {
    return Palette::kMeadow;
}

} // namespace velmora::paint
