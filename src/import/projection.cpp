/*
 * Turns fixed-point longitudes and latitudes into metres around a centre and those into map
 * pixels. The centre is held in the same 1e-7 degree units as the locations, so a conversion is
 * one subtraction and one multiplication per axis.
 */
#include "projection.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::osm {

namespace {

constexpr double kEarthRadius = 6371008.8; // metres, the mean radius
constexpr double kUnitsPerDegree = 1e7;    // OpenStreetMap's fixed-point locations

} // namespace

Projection::Projection(double centreLon, double centreLat, double pixelsPerMetre)
    : m_centreLon(centreLon * kUnitsPerDegree), m_centreLat(centreLat * kUnitsPerDegree),
      m_scale(pixelsPerMetre) {
    const double radiansPerUnit = std::numbers::pi / 180 / kUnitsPerDegree;
    m_metresPerLat = kEarthRadius * radiansPerUnit;
    // Meridians draw together towards the poles: at 60 degrees a degree of longitude is half as
    // long as one of latitude. The centre's cosine serves for the whole map.
    m_metresPerLon = m_metresPerLat * std::cos(centreLat * std::numbers::pi / 180);
}

Vec2 Projection::Metres(LonLat at) const {
    return {(at.x - m_centreLon) * m_metresPerLon, (at.y - m_centreLat) * m_metresPerLat};
}

MapPoint Projection::Pixels(Vec2 metres) const {
    // Dividing by the root of 2 keeps lengths true through the turn: 100 m north at 5 pixels a
    // metre gives about (353.6, -353.6), which is 500 pixels up and to the right.
    const double f = m_scale / std::numbers::sqrt2;
    return {(metres.x + metres.y) * f, (metres.x - metres.y) * f};
}

Projection ProjectionFor(const OsmData& data, const ImportOptions& options) {
    if (options.box) {
        return Projection((options.box->west + options.box->east) / 2,
                          (options.box->south + options.box->north) / 2, options.pixelsPerMetre);
    }
    int32_t minX = INT32_MAX;
    int32_t maxX = INT32_MIN;
    int32_t minY = INT32_MAX;
    int32_t maxY = INT32_MIN;
    for (const LonLat& at : data.runLocations) {
        minX = std::min(minX, at.x);
        maxX = std::max(maxX, at.x);
        minY = std::min(minY, at.y);
        maxY = std::max(maxY, at.y);
    }
    const auto middle = [](int32_t low, int32_t high) {
        // Widened before adding, since two longitudes of 120 degrees sum to 2.4e9 units, more than
        // an int32_t holds.
        return (static_cast<double>(low) + high) / 2 / kUnitsPerDegree;
    };
    return Projection(middle(minX, maxX), middle(minY, maxY), options.pixelsPerMetre);
}

} // namespace velmora::osm
