#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QImage>
#include <stdexcept>

#include "paint/city_map.hpp"
#include "paint/palette.hpp"
#include "paint_fixture.hpp"

namespace velmora::paint {

namespace {

QByteArray HashOf(const QImage& image) {
    return QCryptographicHash::hash(
        QByteArrayView(image.constBits(), static_cast<qsizetype>(image.sizeInBytes())),
        QCryptographicHash::Sha256);
}

// Lists the corners clockwise as seen on the screen, where y grows downwards.
std::vector<MapPointF> Square(QPointF topLeft, double side) {
    return {{topLeft.x(), topLeft.y()},
            {topLeft.x() + side, topLeft.y()},
            {topLeft.x() + side, topLeft.y() + side},
            {topLeft.x(), topLeft.y() + side}};
}

TEST(CityMap, TheSameCityAndSeedPaintTheSamePicture) {
    const CityDescription town = OddTown(4, 3);
    const QImage first = PaintCityMap(town);
    EXPECT_EQ(first.size(), MapSizeOf(town));
    EXPECT_EQ(HashOf(first), HashOf(PaintCityMap(town)));
    // Only the seed differs between the two cities, so a changed hash must come from it.
    CityDescription reseeded = town;
    reseeded.seed = 2;
    EXPECT_NE(HashOf(first), HashOf(PaintCityMap(reseeded)));
}

TEST(CityMap, FitsTheMapToTheJunctions) {
    const CityDescription town = OddTown(3, 2);
    int right = 0;
    int bottom = 0;
    for (const CityJunction& j : town.junctions) {
        right = std::max(right, j.x);
        bottom = std::max(bottom, j.y);
    }
    // The margin is added past the furthest junction only; the junctions keep their own
    // coordinates.
    EXPECT_EQ(MapSizeOf(town),
              QSize(right + CityDescription::kMargin, bottom + CityDescription::kMargin));
}

// Given buildings stand at their height instead of the painter's own, and
// given ground shows its kind.
TEST(CityMap, PaintsGivenBuildingsAndGround) {
    CityDescription city = CityOf({{100, 500}, {700, 560}}, {{0, 1}});
    // The ground square spans 200 to 240 across and 150 to 190 down, so its middle is (220, 170).
    city.buildings.push_back({Square({200, 150}, 40), 10, 0});
    city.areas.push_back({GroundKind::Water, Square({500, 120}, 120)});
    const QImage map = PaintCityMap(city);
    // Ten storeys of three metres at two pixels a metre: the roof's middle
    // stands 60 pixels above the ground's.
    const QRgb roof = map.pixel(220, 170 - 60);
    // Nearly equal red and blue, with red above 130, mean a light, greyish roof and not grass or
    // water.
    EXPECT_LT(std::abs(qRed(roof) - qBlue(roof)), 16);
    EXPECT_GT(qRed(roof), 130);
    EXPECT_TRUE(Shows(map, {560, 180}, Palette::kWater));
}

// Whether any pixel within `reach` of `at` shows `colour`.
bool ShowsNear(const QImage& map, QPoint at, const QColor& colour, int reach) {
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            if (Shows(map, at + QPoint(dx, dy), colour)) {
                return true;
            }
        }
    }
    return false;
}

// A road with a course is drawn along it, not along the straight line that
// the cars drive between its junctions.
TEST(CityMap, DrawsARoadAlongItsCourse) {
    CityDescription city = CityOf({{100, 500}, {700, 560}}, {{0, 1}});
    city.roads[0].via = {{300, 420}, {400, 400}, {500, 420}};
    const QImage map = PaintCityMap(city);
    EXPECT_TRUE(ShowsNear(map, {400, 400}, Palette::kAsphalt, 4));
    EXPECT_TRUE(ShowsNear(map, {300, 420}, Palette::kAsphalt, 4));
    EXPECT_FALSE(ShowsNear(map, {400, 530}, Palette::kAsphalt, 4));
}

// A building that a road crosses is left out, so the street stays in view;
// the buildings beside it stand as given.
TEST(CityMap, LeavesOutBuildingsOnARoad) {
    CityDescription city = CityOf({{100, 500}, {700, 560}}, {{0, 1}});
    city.buildings.push_back({Square({200, 150}, 40), 3, 0});
    const QImage alone = PaintCityMap(city);
    city.buildings.push_back({Square({380, 510}, 40), 3, 0});
    EXPECT_EQ(HashOf(PaintCityMap(city)), HashOf(alone));
    EXPECT_TRUE(ShowsNear(alone, {400, 530}, Palette::kAsphalt, 4));
}

// A hole in a piece of ground (an island in a lake) keeps the ground under
// it; the water lies around it.
TEST(CityMap, LeavesTheHolesOfGroundOpen) {
    CityDescription city = CityOf({{100, 500}, {700, 560}}, {{0, 1}});
    city.areas.push_back({GroundKind::Water, Square({420, 60}, 240), {Square({510, 150}, 60)}});
    const QImage map = PaintCityMap(city);
    EXPECT_TRUE(Shows(map, {450, 90}, Palette::kWater));
    EXPECT_FALSE(ShowsNear(map, {540, 180}, Palette::kWater, 10));
}

// A pond in a park stays open water: the park's trees stand around it.
TEST(CityMap, PlantsNoTreeInTheWater) {
    CityDescription city = CityOf({{100, 560}, {700, 590}}, {{0, 1}});
    city.areas.push_back({GroundKind::Park, Square({250, 40}, 300)});
    city.areas.push_back({GroundKind::Water, Square({330, 120}, 140)});
    const QImage map = PaintCityMap(city);
    for (int y = 150; y <= 230; y += 10) {
        for (int x = 360; x <= 440; x += 10) {
            EXPECT_TRUE(Shows(map, {x, y}, Palette::kWater)) << x << ", " << y;
        }
    }
}

TEST(CityMap, RefusesOutlinesWithTooFewCorners) {
    CityDescription city = CityOf({{100, 500}, {700, 560}}, {{0, 1}});
    city.buildings.push_back({{{1, 1}, {5, 5}}, 2, 0});
    EXPECT_THROW(PaintCityMap(city), std::invalid_argument);
    city.buildings.clear();
    city.areas.push_back({GroundKind::Field, {{1, 1}}});
    EXPECT_THROW(PaintCityMap(city), std::invalid_argument);
    city.areas = {{GroundKind::Field, Square({10, 10}, 50), {{{20, 20}, {30, 30}}}}};
    EXPECT_THROW(PaintCityMap(city), std::invalid_argument);
}

} // namespace

} // namespace velmora::paint
