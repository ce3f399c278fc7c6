/*
 * Saves a world's junctions as a folder by way of a city description, and picks the kind of map
 * picture by the size that the painted map would have.
 */
#include "paint/city_save.hpp"

#include <stdexcept>

#include "paint/city_graph.hpp"
#include "paint/city_map.hpp"

namespace velmora::paint {

void SaveCity(const CWorld& world, const std::filesystem::path& directory, MapPicture map) {
    if (world.m_junctions.empty()) {
        throw std::invalid_argument("a city needs at least one junction to be saved");
    }
    WriteWorldFolder(DescribeRoadGraph(world.m_junctions), directory, map);
}

MapPicture DefaultMapPicture(const CWorld& world) {
    if (world.m_junctions.empty()) {
        return MapPicture::GraphOnly;
    }
    const QSize size = MapSizeOf(DescribeRoadGraph(world.m_junctions));
    // Multiplied as long long, because the product of two large sides can overflow an int.
    return static_cast<long long>(size.width()) * size.height() <= kMaxPaintedPixels
               ? MapPicture::Painted
               : MapPicture::GraphOnly;
}

} // namespace velmora::paint
