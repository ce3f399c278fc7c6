#pragma once

#include <QPainter>
#include <QSize>

#include "render/scene_renderer.hpp"

namespace velmora {

// Draws the whole scene on one page of `page` device pixels, from its top-left
// corner, scaled as large as fits while keeping its proportions. The painter
// is taken to be a printer's: nothing is buffered.
void DrawSceneOnPage(CSceneRenderer& renderer, QPainter& painter, const QSize& page);

} // namespace velmora
