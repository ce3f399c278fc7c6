#include "worldgen/art_writer.hpp"

#include <stdexcept>
#include <string>

#include "worldgen/bmp_writer.hpp"
#include "worldgen/cursor_art.hpp"
#include "worldgen/icon_art.hpp"
#include "worldgen/toolbar_art.hpp"

namespace velmora::worldgen {

namespace {

void WritePng(const QImage& image, const std::filesystem::path& file) {
    if (!image.save(QString::fromStdString(file.string()), "PNG")) {
        throw std::runtime_error(file.string() + ": cannot write PNG");
    }
}

} // namespace

void WriteArt(const std::filesystem::path& directory) {
    std::filesystem::create_directories(directory);
    WriteBmp(ToolbarStrip(), directory / "toolbar-131.bmp");
    WritePng(CursorImage(CursorSign::Minus), directory / "cursor-132.png");
    WritePng(CursorImage(CursorSign::Question), directory / "cursor-133.png");
    WritePng(CursorImage(CursorSign::Plus), directory / "cursor-134.png");
    WritePng(ProgramIcon(), directory / "icon-128.png");
}

void WriteIcons(const std::filesystem::path& directory) {
    const QImage icon = ProgramIcon();
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = directory / name / "apps";
        std::filesystem::create_directories(folder);
        WritePng(icon.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation),
                 folder / "velmora.png");
    }
}

} // namespace velmora::worldgen
