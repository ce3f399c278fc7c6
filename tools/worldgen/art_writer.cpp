/*
 * Renders the window's pictures and the desktop icons and saves them as files. Both functions fill
 * a staged folder and commit it at the end, so an exception while painting or saving leaves the
 * commit undone.
 */
#include "worldgen/art_writer.hpp"

#include <stdexcept>
#include <string>

#include "paint/bmp_writer.hpp"
#include "paint/staged_folder.hpp"
#include "render/png_file.hpp"
#include "worldgen/cursor_art.hpp"
#include "worldgen/icon_art.hpp"
#include "worldgen/toolbar_art.hpp"

namespace velmora::worldgen {

void WriteArt(const std::filesystem::path& directory) {
    paint::CStagedFolder folder(directory);
    folder.Fill([](const std::filesystem::path& files) {
        paint::WriteBmp(ToolbarStrip(), files / "toolbar-131.bmp");
        velmora::SavePngFile(CursorImage(CursorSign::Minus), files / "cursor-132.png");
        velmora::SavePngFile(CursorImage(CursorSign::Question), files / "cursor-133.png");
        velmora::SavePngFile(CursorImage(CursorSign::Plus), files / "cursor-134.png");
        velmora::SavePngFile(ProgramIcon(), files / "icon-128.png");
    });
    folder.Commit();
}

void WriteIcons(const std::filesystem::path& directory) {
    // Painted once at 256 pixels; each smaller size is scaled from this picture and not from the
    // previous size, so that blur does not add up.
    const QImage icon = ProgramIcon();
    paint::CStagedFolder tree(directory);
    tree.Fill([&icon](const std::filesystem::path& files) {
        for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
            const std::string name = std::to_string(size) + "x" + std::to_string(size);
            const std::filesystem::path folder = files / name / "apps";
            // Each size has a folder of its own, such as "48x48/apps", which must exist before the
            // picture is saved.
            std::filesystem::create_directories(folder);
            velmora::SavePngFile(
                icon.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation),
                folder / "velmora.png");
        }
    });
    tree.Commit();
}

} // namespace velmora::worldgen
