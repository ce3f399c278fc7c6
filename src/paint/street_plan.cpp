/*
 * Turns the junctions and the courses of winding roads into the streets and nodes that the painter
 * draws, in ground coordinates. PlanStreets makes one node for each junction and one street for
 * each road that ForEachRoad reports. StreetOf works out the nodes at both ends itself, because
 * the centre line's start depends on the other arms there. A road without a stored course is a
 * straight line.
 */
#include "street_plan.hpp"

#include <algorithm>
#include <cmath>

#include "paint/ground.hpp"
#include "paint/road_measure.hpp"
#include "sim/directions.hpp"
#include "street_geometry.hpp"

namespace velmora::paint {

namespace {

// How far along a winding road its arm at a junction looks for the road's
// direction there: the plate's corners fit the road beyond the first few
// metres of its course, which a merged crossing may have bent.
constexpr double kArmSight = 30;

// The unit vector from junction `from` along its road to `to`.
QPointF ArmDirection(const std::vector<Junction>& junctions, int from, int to,
                     const CRoadCourses& courses) {
    const QPointF at = GroundPointOf(junctions[from]);
    const QPointF end = GroundPointOf(junctions[to]);
    // The first bend at least kArmSight away in a straight line sets the direction: with bends 12
    // and 35 from the junction, the second does. If none is that far, the other junction does,
    // however near it is.
    for (const QPointF& p : courses.Via(from, to)) {
        const QPointF d = p - at;
        if (std::hypot(d.x(), d.y()) >= kArmSight) {
            return UnitVector(d);
        }
    }
    return UnitVector(end - at);
}

// Where the centre line of the arm in `direction` leaves every other arm of
// `node`: an arm at a sharp angle θ still covers it up to kAsphalt / sin θ
// from the centre.
double ClearStart(const StreetNode& node, QPointF direction) {
    double clear = RoadMeasure::kStopLine;
    for (const StreetArm& arm : node.arms) {
        const double cosine = QPointF::dotProduct(direction, arm.direction);
        // A cosine of about 1 is the arm itself, which must be skipped because its sine is near 0.
        // Arms at a right angle or wider are left to the kStopLine minimum. At 30 degrees the sine
        // is 0.5, so the line starts at twice kAsphalt plus kStopLineWidth, if that is farther.
        if (cosine > 0 && cosine < 0.9999) {
            const double sine = std::sqrt(1 - cosine * cosine);
            clear = std::max(clear, RoadMeasure::kAsphalt / sine + RoadMeasure::kStopLineWidth);
        }
    }
    return clear;
}

} // namespace

CRoadCourses::CRoadCourses(const CityDescription& city) {
    static const CGround kMapGround(QPointF(0, 0));
    for (const CityRoad& road : city.roads) {
        if (road.via.empty()) {
            continue;
        }
        std::vector<QPointF> via;
        via.reserve(road.via.size());
        for (const MapPointF& p : road.via) {
            via.push_back(kMapGround.World(QPointF(p.x, p.y)));
        }
        // Each course is stored in both directions, so that Via gives the points in order of
        // travel from either end. The reversed copy must be made first, since the next line moves
        // `via` away.
        m_via[{road.b, road.a}] = {via.rbegin(), via.rend()};
        m_via[{road.a, road.b}] = std::move(via);
    }
}

// The reference points into this object, or to a shared empty list for a straight road or an
// unknown pair.
const std::vector<QPointF>& CRoadCourses::Via(int from, int to) const {
    static const std::vector<QPointF> kStraight;
    const auto found = m_via.find({from, to});
    return found == m_via.end() ? kStraight : found->second;
}

const CRoadCourses& CRoadCourses::None() {
    static const CRoadCourses kNone;
    return kNone;
}

QPointF GroundPointOf(const Junction& junction) {
    static const CGround kMapGround(QPointF(0, 0));
    return kMapGround.World(QPointF(junction.x, junction.y));
}

StreetNode StreetNodeOf(const std::vector<Junction>& junctions, int j,
                        const CRoadCourses& courses) {
    StreetNode node;
    node.at = GroundPointOf(junctions[j]);
    node.lit = junctions[j].kind != -1;
    for (int n : junctions[j].next) {
        if (n == -1) {
            continue;
        }
        const QPointF d = GroundPointOf(junctions[n]) - node.at;
        const std::vector<QPointF>& via = courses.Via(j, n);
        if (via.empty()) {
            node.arms.push_back({UnitVector(d), std::hypot(d.x(), d.y())});
        } else {
            // `via` holds the inner points only, so both junctions are added before the length is
            // taken.
            std::vector<QPointF> course{node.at};
            course.insert(course.end(), via.begin(), via.end());
            course.push_back(node.at + d);
            node.arms.push_back({ArmDirection(junctions, j, n, courses), CourseLength(course)});
        }
    }
    // The painter rounds the corner between each arm and the next in the list, the last with the
    // first, so the arms must go round the junction in order.
    std::sort(node.arms.begin(), node.arms.end(), [](const StreetArm& a, const StreetArm& b) {
        return AngleOf(a.direction) < AngleOf(b.direction);
    });
    return node;
}

Street StreetOf(const std::vector<Junction>& junctions, int a, int b, const CRoadCourses& courses) {
    Street street;
    street.from = GroundPointOf(junctions[a]);
    street.to = GroundPointOf(junctions[b]);
    street.via = courses.Via(a, b);
    // Each clearance is measured from its own end, so at `b` the direction is taken back towards
    // `a`.
    street.clearFrom =
        ClearStart(StreetNodeOf(junctions, a, courses), ArmDirection(junctions, a, b, courses));
    street.clearTo =
        ClearStart(StreetNodeOf(junctions, b, courses), ArmDirection(junctions, b, a, courses));
    return street;
}

double CourseLength(const std::vector<QPointF>& course) {
    double length = 0;
    for (std::size_t i = 1; i < course.size(); ++i) {
        const QPointF d = course[i] - course[i - 1];
        length += std::hypot(d.x(), d.y());
    }
    return length;
}

std::vector<QPointF> CourseOf(const Street& street) {
    std::vector<QPointF> course{street.from};
    course.insert(course.end(), street.via.begin(), street.via.end());
    course.push_back(street.to);
    return course;
}

void ForEachRoad(const std::vector<Junction>& junctions,
                 const std::function<void(int from, int to)>& road) {
    for (std::size_t j = 0; j < junctions.size(); ++j) {
        // With two of the four headings a road is reported once: if A links East to B, B's link
        // back West to A is passed over. This relies on links that are mutual and opposite, and
        // makes `from` the southern or western end.
        for (int h : {Heading::North, Heading::East}) {
            if (junctions[j].next[h] != -1) {
                road(static_cast<int>(j), junctions[j].next[h]);
            }
        }
    }
}

StreetPlan PlanStreets(const std::vector<Junction>& junctions, const CRoadCourses& courses) {
    StreetPlan plan;
    plan.nodes.reserve(junctions.size());
    for (std::size_t j = 0; j < junctions.size(); ++j) {
        // Nodes keep the order of the junctions, so node j belongs to junction j.
        plan.nodes.push_back(StreetNodeOf(junctions, static_cast<int>(j), courses));
    }
    ForEachRoad(junctions, [&](int from, int to) {
        plan.streets.push_back(StreetOf(junctions, from, to, courses));
    });
    return plan;
}

double PlateReach() {
    // A corner's rounding runs up to kMaxFilletReach along an arm and about kPavement to its side;
    // the sum is never less than the slanting distance.
    return kMaxFilletReach + RoadMeasure::kPavement;
}

} // namespace velmora::paint
