#include "changed_roads.hpp"

#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <numbers>
#include <utility>

#include "paint/road_layer.hpp"

namespace velmora {

namespace {

// Every road once, by its ends' places.
using Segment = std::array<int32_t, 4>;
using Place = std::pair<int32_t, int32_t>;

std::vector<Segment> SegmentsOf(const std::vector<Junction>& junctions) {
    std::vector<Segment> segments;
    for (const Junction& a : junctions) {
        for (const int n : a.next) {
            if (n < 0 || n >= static_cast<int>(junctions.size())) {
                continue;
            }
            const Junction& b = junctions[n];
            if (Place(a.x, a.y) < Place(b.x, b.y)) {
                segments.push_back({a.x, a.y, b.x, b.y});
            }
        }
    }
    std::sort(segments.begin(), segments.end());
    return segments;
}

std::vector<Place> PlacesOf(const std::vector<Junction>& junctions) {
    std::vector<Place> places;
    places.reserve(junctions.size());
    for (const Junction& j : junctions) {
        places.emplace_back(j.x, j.y);
    }
    std::sort(places.begin(), places.end());
    return places;
}

// Half the width of a road's pavement, and how far a plate reaches along
// its arms, in map pixels, with a pixel more for rounding.
double HalfWidth() {
    return paint::CRoadLayer::BandReach() + 1;
}
double PlateLength() {
    return paint::CRoadLayer::Reach() + 1;
}

QPointF Unit(QPointF v) {
    return v / std::hypot(v.x(), v.y());
}

QRegion RegionOf(const QPolygonF& polygon) {
    return QRegion(polygon.toPolygon(), Qt::WindingFill);
}

// The band `half` wide on either side of the line from `from` to `to`, and
// `half` beyond `from`.
QRegion Band(QPointF from, QPointF to, double half) {
    const QPointF along = Unit(to - from) * half;
    const QPointF across(-along.y(), along.x());
    return RegionOf({from - along - across, from - along + across, to + across, to - across});
}

// The directions, on the map, of the roads of the junction at `at`, if any.
std::vector<QPointF> ArmsAt(const std::vector<Junction>& junctions, Place at) {
    std::vector<QPointF> arms;
    for (const Junction& j : junctions) {
        if (Place(j.x, j.y) != at) {
            continue;
        }
        for (const int n : j.next) {
            if (n >= 0 && n < static_cast<int>(junctions.size())) {
                arms.push_back(Unit(QPointF(junctions[n].x - j.x, junctions[n].y - j.y)));
            }
        }
    }
    return arms;
}

// The rounding of the inside corner between arms `a` and `b` at `centre`
// lies between the corner where their bands' edges meet and the points
// where it touches them, as the street painter rounds it.
QRegion Corner(QPointF centre, QPointF a, QPointF b) {
    const double cosine = QPointF::dotProduct(a, b);
    // Straight on there is no corner; the same arm twice makes none.
    if (std::abs(cosine) >= 1 - 1e-9) {
        return {};
    }
    const double w = HalfWidth();
    const double half = std::acos(std::clamp(cosine, -1.0, 1.0)) / 2;
    const double r = std::min((w + paint::CRoadLayer::CornerRadius()) / std::tan(half),
                              paint::CRoadLayer::CornerReach()) +
                     1;
    const QPointF corner = centre + std::min(w / std::sin(half), r) * Unit(a + b);
    const QPointF towardB = Unit(b - cosine * a);
    const QPointF towardA = Unit(a - cosine * b);
    return RegionOf({corner, centre + r * a + w * towardB, centre + r * b + w * towardA});
}

// What the plate of a junction at `at` may cover, with the arms it has in
// either graph.
QRegion PlateArea(Place at, const std::vector<QPointF>& arms) {
    const QPointF centre(at.first, at.second);
    const double w = HalfWidth();
    if (arms.empty()) {
        const int r = static_cast<int>(std::ceil(w * std::numbers::sqrt2));
        return QRegion(at.first - r, at.second - r, 2 * r, 2 * r, QRegion::Ellipse);
    }
    QRegion area;
    for (std::size_t i = 0; i < arms.size(); ++i) {
        area |= Band(centre, centre + PlateLength() * arms[i], w);
        for (std::size_t k = i + 1; k < arms.size(); ++k) {
            area |= Corner(centre, arms[i], arms[k]);
        }
    }
    return area;
}

} // namespace

QRegion ChangedRoadArea(const std::vector<Junction>& before, const std::vector<Junction>& after) {
    const std::vector<Segment> was = SegmentsOf(before);
    const std::vector<Segment> is = SegmentsOf(after);
    std::vector<Segment> roads;
    std::set_symmetric_difference(was.begin(), was.end(), is.begin(), is.end(),
                                  std::back_inserter(roads));
    const std::vector<Place> wasAt = PlacesOf(before);
    const std::vector<Place> isAt = PlacesOf(after);
    std::vector<Place> plates;
    std::set_symmetric_difference(wasAt.begin(), wasAt.end(), isAt.begin(), isAt.end(),
                                  std::back_inserter(plates));
    QRegion area;
    for (const Segment& road : roads) {
        const QPointF a(road[0], road[1]);
        const QPointF b(road[2], road[3]);
        area |= Band(a, b, HalfWidth()) | Band(b, a, HalfWidth());
        plates.emplace_back(road[0], road[1]);
        plates.emplace_back(road[2], road[3]);
    }
    std::sort(plates.begin(), plates.end());
    plates.erase(std::unique(plates.begin(), plates.end()), plates.end());
    for (const Place& at : plates) {
        std::vector<QPointF> arms = ArmsAt(before, at);
        const std::vector<QPointF> now = ArmsAt(after, at);
        arms.insert(arms.end(), now.begin(), now.end());
        area |= PlateArea(at, arms);
    }
    return area;
}

} // namespace velmora
