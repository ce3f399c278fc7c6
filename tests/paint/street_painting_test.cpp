/*
 * Paints small cities into images and checks the colour of chosen pixels along one road and around
 * one junction. Both suites place their points with Along, build a city from them with CityOf and
 * read the result of PaintCityMap through Shows. The single road is measured in map pixels, the
 * arms of a junction in ground coordinates, reached with GroundOf and left with PixelOf. Each
 * parameter runs as a test of its own, named after its angle or its case.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "paint/city_graph.hpp"
#include "paint/city_map.hpp"
#include "paint/palette.hpp"
#include "paint/road_measure.hpp"
#include "paint_fixture.hpp"

namespace velmora::paint {

namespace {

QPointF Direction(double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    return {std::cos(a), std::sin(a)};
}

// Both coordinates are rounded to whole pixels, so the end may lie half a pixel off on either axis
// and the line to it runs only nearly at `degrees`.
QPoint Along(QPoint from, double degrees, double length) {
    const QPointF d = Direction(degrees) * length;
    return from +
           QPoint(static_cast<int>(std::lround(d.x())), static_cast<int>(std::lround(d.y())));
}

// A single road from the middle of the map at `degrees` on the screen
// (clockwise from the right, y downwards).
class RoadAtAnAngle : public testing::TestWithParam<double> {};

TEST_P(RoadAtAnAngle, IsAsphaltAlongItsLanesAndNotFarFromIt) {
    const QPoint a(400, 300);
    const QPoint b = Along(a, GetParam(), 260);
    const QImage map = PaintCityMap(CityOf({a, b}, {{0, 1}}));
    const QPointF along = QPointF(b - a) / 260.0;
    const QPointF across(-along.y(), along.x());
    // On a road of 260 pixels the samples lie about 78 to 182 pixels from `a`, well away from both
    // ends.
    for (double t = 0.3; t <= 0.7; t += 0.05) {
        const QPointF on = QPointF(a) + t * QPointF(b - a);
        for (double side : {-6.0, 6.0}) {
            const QPointF lane = on + side * across;
            // Pixel n covers n up to n + 1, so floor finds the pixel the point lies in, where
            // rounding could pick its neighbour.
            const QPoint pixel(static_cast<int>(std::floor(lane.x())),
                               static_cast<int>(std::floor(lane.y())));
            EXPECT_TRUE(Shows(map, pixel, Palette::kAsphalt)) << "t " << t << " side " << side;
        }
        for (double side : {-45.0, 45.0}) {
            const QPointF off = on + side * across;
            EXPECT_FALSE(Shows(map, off.toPoint(), Palette::kAsphalt)) << "t " << t;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, RoadAtAnAngle,
                         testing::Values(7, 33, 58, 80, 101, 128, 152, 173, 190, 222, 260, 283, 311,
                                         345),
                         [](const testing::TestParamInfo<double>& info) {
                             // The whole part of the angle makes the test's name, so two angles
                             // that share it would clash.
                             return std::to_string(static_cast<int>(info.param)) + "Degrees";
                         });

struct PlateCase {
    const char* name;
    std::vector<double> arms; // screen degrees of each road from the junction
};

void PrintTo(const PlateCase& c, std::ostream* out) {
    *out << c.name;
}

// A junction in the middle of the map with roads out at odd angles.
class PlateAtJunction : public testing::TestWithParam<PlateCase> {};

TEST_P(PlateAtJunction, CoversItsCentreAndFitsItsArms) {
    const QPoint centre(400, 300);
    std::vector<QPoint> points{centre};
    std::vector<std::pair<int, int>> roads;
    for (double degrees : GetParam().arms) {
        points.push_back(Along(centre, degrees, 190));
        // The centre is junction 0 and the arm just added is the last point, so the first road is
        // {0, 1}.
        roads.emplace_back(0, static_cast<int>(points.size()) - 1);
    }
    const CityDescription city = CityOf(points, roads);
    const QImage map = PaintCityMap(city);
    // The plate: asphalt all round the centre, whatever the arms.
    for (int k = 0; k < 16; ++k) {
        // Sixteen steps of 22.5 degrees go once round the centre.
        const QPoint ring = Along(centre, k * 22.5, 8);
        EXPECT_TRUE(Shows(map, ring, Palette::kAsphalt)) << "ring " << k;
    }
    const bool lit = HasTrafficLight(RoadGraphOf(city)[0]);
    EXPECT_EQ(lit, GetParam().arms.size() >= 3);
    const QPointF at = GroundOf(centre);
    for (std::size_t i = 1; i < points.size(); ++i) {
        SCOPED_TRACE("arm " + std::to_string(i));
        const QPointF d = GroundOf(points[i]) - at;
        const QPointF dir = d / std::hypot(d.x(), d.y());
        // A quarter turn from `dir`: an arm along (1, 0) gives (0, -1). The incoming lane lies on
        // the side of minus `right`.
        const QPointF right(dir.y(), -dir.x());
        // Well down the arm, its lanes are asphalt.
        EXPECT_TRUE(Shows(map, PixelOf(at + 90 * dir + 6 * right), Palette::kAsphalt));
        EXPECT_TRUE(Shows(map, PixelOf(at + 90 * dir - 6 * right), Palette::kAsphalt));
        // A stop line crosses the incoming lane where a light stands, and
        // nowhere else.
        const QPoint stop = PixelOf(at + (RoadMeasure::kStopLine - 1) * dir - 6.5 * right);
        // Red above 180 tells the bright line from the asphalt. Comparing with `lit` also demands
        // that the line is absent at one or two arms.
        EXPECT_EQ(qRed(map.pixel(stop)) > 180, lit) << qRed(map.pixel(stop));
    }
}

INSTANTIATE_TEST_SUITE_P(Arms, PlateAtJunction,
                         testing::Values(PlateCase{"DeadEnd", {33}}, PlateCase{"Bend", {20, 160}},
                                         PlateCase{"SharpBend", {80, 100}},
                                         PlateCase{"T", {15, 100, 230}},
                                         PlateCase{"Crossing", {40, 120, 200, 300}},
                                         PlateCase{"SkewedCrossing", {5, 95, 185, 275}}),
                         [](const testing::TestParamInfo<PlateCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

} // namespace velmora::paint
