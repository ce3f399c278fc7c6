/*
 * Renders one map area into a new image through an offscreen buffer.
 */
#include "render/frame.hpp"

#include "render/offscreen_dc.hpp"
#include "render/scene_renderer.hpp"

namespace velmora {

QImage RenderFrame(CSceneRenderer& renderer, const QRect& area) {
    QImage frame(area.size(), QImage::Format_RGB32);
    QPainter painter(&frame);
    painter.translate(-area.topLeft());
    {
        // The scope ends dc, which copies its buffer into the frame, before the return.
        COffscreenDC dc(painter, area);
        renderer.DrawScene(dc.Painter(), area);
    }
    return frame;
}

} // namespace velmora
