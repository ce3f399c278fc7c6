#include "paint/world_folder.hpp"

#include "city_features.hpp"
#include "paint/bmp_writer.hpp"
#include "paint/city_graph.hpp"
#include "paint/city_map.hpp"
#include "paint/palette.hpp"
#include "world_files.hpp"

namespace velmora::paint {

namespace {

// The map of a graph-only city: a small tile of plain ground.
constexpr int kPlainMapSide = 64;

} // namespace

void WriteWorldFolder(const CityDescription& city, const std::filesystem::path& directory,
                      MapPicture map,
                      const std::function<void(const std::filesystem::path&)>& moreFiles) {
    const std::vector<Junction> junctions = RoadGraphOf(city);
    if (map == MapPicture::Painted) {
        CheckFeatures(city);
        const QSize size = MapSizeOf(city);
        CheckBmpSize(size.width(), size.height());
    }
    WriteWorldFiles(
        directory, RoadGraphText(city, junctions),
        [&](const std::filesystem::path& file) {
            if (map == MapPicture::GraphOnly) {
                // A city of any size loads in moments: the renderer paints
                // its roads where the view is.
                WritePlainBmp(kPlainMapSide, kPlainMapSide, Palette::kMeadow.rgb(), file);
            } else {
                WriteBmp(PaintCityMap(city), file);
            }
        },
        JunctionPictures::Transparent, moreFiles);
}

} // namespace velmora::paint
