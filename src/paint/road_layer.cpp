/*
 * Paints the roads and junction plates that fall in a requested piece of the map. Each constructor
 * picks them by its own rule into a Selection, whose Build makes the Index of lists, grids and
 * extent. PaintRoads looks up the area in the grids, turns what it finds into a StreetPlan and
 * hands that to PaintStreets. The layer keeps a pointer to the junctions, so that list must
 * outlive it, stay in place and keep its positions.
 */
#include "paint/road_layer.hpp"

#include <algorithm>
#include <cmath>

#include "box_grid.hpp"
#include "paint/ground.hpp"
#include "paint/palette.hpp"
#include "paint/road_measure.hpp"
#include "street_geometry.hpp"
#include "street_painter.hpp"
#include "street_plan.hpp"

namespace velmora::paint {

namespace {

// The most a world length grows on the map: the two ground axes are unit
// vectors on the screen, not quite at right angles.
double Stretch() {
    // A ground vector (u, v) has the squared screen length u² + v² + 2uv·c, with c the axes' dot
    // product, and 2|uv| is at most u² + v². If c were 0.21, the result would be 1.1.
    return std::sqrt(1 + std::abs(QPointF::dotProduct(CGround::kEast, CGround::kNorth)));
}

// Map pixels that antialiasing adds around a shape.
constexpr double kFringe = 2;

QRectF Around(const Junction& j, double reach) {
    return QRectF(j.x - reach, j.y - reach, 2 * reach, 2 * reach);
}

double RoadReach() {
    return RoadMeasure::kPavement * Stretch() + kFringe;
}

double NodeReach() {
    return PlateReach() * Stretch() + kFringe;
}

// The union is the rectangle around both squares, so it also holds the straight band between them.
QRectF RoadBox(const std::vector<Junction>& junctions, int from, int to) {
    return Around(junctions[from], RoadReach()) | Around(junctions[to], RoadReach());
}

} // namespace

// Entry i of a grid is element i of its list, so boxes and lists must come in the same order. With
// nothing chosen the extent is empty.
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

// The roads and plates a layer paints, with the boxes they may cover.
struct CRoadLayer::Selection {
    std::vector<std::pair<int, int>> roads;
    std::vector<QRectF> roadBoxes;
    std::vector<int> nodes;
    std::vector<QRectF> nodeBoxes;

    void AddRoad(int from, int to, const QRectF& box) {
        roads.emplace_back(from, to);
        roadBoxes.push_back(box);
    }
    void AddNode(int j, const QRectF& box) {
        nodes.push_back(j);
        nodeBoxes.push_back(box);
    }
    // Moves the lists out, so a selection can be built only once.
    std::unique_ptr<Index> Build() {
        return std::make_unique<Index>(std::move(roads), std::move(nodes), roadBoxes, nodeBoxes);
    }
};

CRoadLayer::CRoadLayer(const std::vector<Junction>& junctions, const QSize& mapSize)
    : m_junctions(&junctions) {
    const QRect map(QPoint(0, 0), mapSize);
    auto offMap = [&](int j) { return !map.contains(junctions[j].x, junctions[j].y); };
    Selection chosen;
    std::vector<bool> painted(junctions.size(), false);
    ForEachRoad(junctions, [&](int from, int to) {
        if (!offMap(from) && !offMap(to)) {
            return;
        }
        // A road with both ends on the map is left out above; one that leaves it brings the plates
        // of both its ends, the one on the map included.
        chosen.AddRoad(from, to, RoadBox(junctions, from, to));
        painted[from] = true;
        painted[to] = true;
    });
    for (std::size_t j = 0; j < junctions.size(); ++j) {
        if (painted[j] || offMap(static_cast<int>(j))) {
            chosen.AddNode(static_cast<int>(j), Around(junctions[j], NodeReach()));
        }
    }
    m_index = chosen.Build();
}

CRoadLayer::CRoadLayer(const std::vector<Junction>& junctions, const QRegion& within)
    : m_junctions(&junctions) {
    Selection chosen;
    ForEachRoad(junctions, [&](int from, int to) {
        const QRectF box = RoadBox(junctions, from, to);
        if (within.intersects(box.toAlignedRect())) {
            chosen.AddRoad(from, to, box);
        }
    });
    for (std::size_t j = 0; j < junctions.size(); ++j) {
        const QRectF box = Around(junctions[j], NodeReach());
        if (within.intersects(box.toAlignedRect())) {
            chosen.AddNode(static_cast<int>(j), box);
        }
    }
    m_index = chosen.Build();
}

// Defaulted below the definition of `Index`, since destroying an owned `Index` needs the complete
// type.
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
        // std::unique drops equal neighbours only, so the sort must come first: 7, 3, 7 becomes 3,
        // 7, 7 and then 3, 7. It also makes the painting order independent of the grid's.
        std::sort(found->begin(), found->end());
        found->erase(std::unique(found->begin(), found->end()), found->end());
    }
    StreetPlan plan;
    for (int r : roads) {
        const auto [from, to] = m_index->roads[r];
        plan.streets.push_back(StreetOf(*m_junctions, from, to));
    }
    for (int n : nodes) {
        // StreetNodeOf reads all links of the junction, whether or not their roads were found, so
        // a plate gets the same rounded corners in each area.
        plan.nodes.push_back(StreetNodeOf(*m_junctions, m_index->nodes[n]));
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The shift puts the area's top left corner at the painter's origin: with the corner at (512,
    // 256), map pixel (520, 260) lands on (8, 4).
    PaintStreets(painter, CGround(-QPointF(area.topLeft())), plan);
    painter.restore();
}

double CRoadLayer::Reach() {
    // PlateReach is kPavement plus kMaxFilletReach, so the plates set the result.
    return std::max(RoadReach(), NodeReach());
}

double CRoadLayer::BandReach() {
    return RoadReach();
}

double CRoadLayer::CornerRadius() {
    return PavementCornerRadius() * Stretch() + kFringe;
}

double CRoadLayer::CornerReach() {
    return kMaxFilletReach * Stretch() + kFringe;
}

QColor CRoadLayer::GroundColour() {
    return Palette::kMeadow;
}

} // namespace velmora::paint
