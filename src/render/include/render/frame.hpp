#pragma once

#include <QImage>
#include <QRect>

namespace velmora {

class CSceneRenderer;

// The scene of `area` (map pixels) as a picture of the area's size.
QImage RenderFrame(CSceneRenderer& renderer, const QRect& area);

} // namespace velmora
