#pragma once

#include <QImage>
#include <filesystem>

namespace velmora {

// Writes `image` as a PNG file through a temporary file that replaces `file`
// only once every byte has been written, so that a full disk leaves no broken
// picture behind. Only a regular file is replaced: a folder, a device or a
// pipe at `file` (or behind a link there) is refused. Raises a
// std::runtime_error naming the file and the reason.
void SavePngFile(const QImage& image, const std::filesystem::path& file);

} // namespace velmora
