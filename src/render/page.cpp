/*
 * Fits the whole scene on a page from its top left corner, keeping its proportions, and paints
 * nothing if either size is empty.
 */
#include "render/page.hpp"

#include <algorithm>

#include "render/offscreen_dc.hpp"

namespace velmora {

void DrawSceneOnPage(CSceneRenderer& renderer, QPainter& painter, const QSize& page) {
    const QRect scene(QPoint(0, 0), renderer.SceneSize());
    if (scene.isEmpty() || page.isEmpty()) {
        return;
    }
    // The smaller ratio makes both sides fit: 2000 x 1000 on 1000 x 800 gives min(0.5, 0.8) = 0.5.
    const double scale =
        std::min(double(page.width()) / scene.width(), double(page.height()) / scene.height());
    painter.save();
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    {
        COffscreenDC dc(painter, scene, true);
        renderer.DrawScene(dc.Painter(), scene);
    }
    painter.restore();
}

} // namespace velmora
