/*
 * Renders the session's world over its whole scene rectangle, converts the image to three-byte RGB
 * pixels and copies them into a new NumPy array.
 */
#include "frame.hpp"

#include <pybind11/numpy.h>

#include <QImage>
#include <QRect>
#include <cstring>

#include "render/frame.hpp"
#include "render/scene_renderer.hpp"
#include "world_session.hpp"

namespace py = pybind11;

namespace velmora {

py::array_t<uint8_t> FramePixels(const CWorldSession& session) {
    CSceneRenderer renderer(session.World());
    const QImage image = RenderFrame(renderer, QRect(QPoint(0, 0), renderer.SceneSize()))
                             .convertToFormat(QImage::Format_RGB888);
    const auto height = static_cast<py::ssize_t>(image.height());
    const auto width = static_cast<py::ssize_t>(image.width());
    py::array_t<uint8_t> pixels({height, width, py::ssize_t{3}});
    const auto row = static_cast<std::size_t>(width) * 3;
    for (py::ssize_t y = 0; y < height; ++y) {
        // Copied row by row because QImage pads each scan line to a multiple of four bytes: 5
        // pixels take 15 bytes, but the next line starts after 16.
        std::memcpy(pixels.mutable_data(y), image.constScanLine(static_cast<int>(y)), row);
    }
    return pixels;
}

} // namespace velmora
