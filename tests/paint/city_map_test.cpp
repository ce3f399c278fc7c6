/*
 * Paints small cities and checks the resulting image: equal input gives equal pixels, the size
 * follows from the junctions, and given buildings and ground appear where they should. Pictures
 * are compared by hash, colours by sampling single points.
 */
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

TEST(CityMap, RefusesOutlinesWithTooFewCorners) {
    CityDescription city = CityOf({{100, 500}, {700, 560}}, {{0, 1}});
    city.buildings.push_back({{{1, 1}, {5, 5}}, 2, 0});
    EXPECT_THROW(PaintCityMap(city), std::invalid_argument);
    // Removes the bad building, so the second exception can only come from the area.
    city.buildings.clear();
    city.areas.push_back({GroundKind::Field, {{1, 1}}});
    EXPECT_THROW(PaintCityMap(city), std::invalid_argument);
}

} // namespace

} // namespace velmora::paint
