#pragma once

#include <QPointF>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "paint/city_description.hpp"
#include "sim/junction.hpp"

namespace velmora::paint {

// The roads of any road graph as the street painter sees them, on the ground
// of the map (world coordinates of CGround with world (0, 0) at map pixel
// (0, 0)): every road a straight band between two junction centres at any
// angle, or along the course a description gives it, every junction a
// plate fitted to its arms.

struct StreetArm {
    QPointF direction; // unit world vector from the junction along the road
    double length = 0; // world length of the road
};

struct StreetNode {
    QPointF at;
    bool lit = false;            // a traffic light stands here: stop lines on every arm
    std::vector<StreetArm> arms; // counter-clockwise on the ground
};

struct Street {
    QPointF from;
    QPointF to;
    std::vector<QPointF> via; // the course between `from` and `to`; empty when straight
    // How far from each end the centre line begins: past the plate, and past
    // any other road that still covers this one near a sharp corner.
    double clearFrom = 0;
    double clearTo = 0;
};

struct StreetPlan {
    std::vector<StreetNode> nodes;
    std::vector<Street> streets;
};

// The courses of the roads that do not run straight: the ground points each
// passes between its two junction centres, found from either end.
class CRoadCourses {
  public:
    CRoadCourses() = default;
    // The courses of `city`'s roads that have one.
    explicit CRoadCourses(const CityDescription& city);

    // The points of the road from junction `from` to `to`, in that order;
    // empty for a straight road.
    const std::vector<QPointF>& Via(int from, int to) const;

    // No courses: every road straight.
    static const CRoadCourses& None();

  private:
    std::map<std::pair<int, int>, std::vector<QPointF>> m_via;
};

// Where a junction centre lies on the ground.
QPointF GroundPointOf(const Junction& junction);

// The plate of junction `j` with all its arms.
StreetNode StreetNodeOf(const std::vector<Junction>& junctions, int j,
                        const CRoadCourses& courses = CRoadCourses::None());
// The road from junction `a` to its neighbour `b`.
Street StreetOf(const std::vector<Junction>& junctions, int a, int b,
                const CRoadCourses& courses = CRoadCourses::None());

// The whole course of `street`, from its first end to its last.
std::vector<QPointF> CourseOf(const Street& street);
// The length of a course of points, along it.
double CourseLength(const std::vector<QPointF>& course);

// Calls `road` with the two ends of every road of the graph once, in
// junction order, from the end that sees it to the North or East.
void ForEachRoad(const std::vector<Junction>& junctions,
                 const std::function<void(int from, int to)>& road);

// Every road and plate of the graph.
StreetPlan PlanStreets(const std::vector<Junction>& junctions,
                       const CRoadCourses& courses = CRoadCourses::None());

// How far a plate reaches from its junction centre on the ground, at most.
double PlateReach();

} // namespace velmora::paint
