/*
 * Fills flat patches straight from their world coordinates, leaving the projection to the painter.
 */
#include "ground_patch.hpp"

namespace velmora::paint {

void PaintGround(QPainter& painter, const CGround& ground,
                 const std::vector<GroundPatch>& patches) {
    painter.save();
    // Passing true combines this with the transform already set, so the caller's scale still
    // applies.
    painter.setTransform(ground.Transform(), true);
    painter.setPen(Qt::NoPen);
    for (const GroundPatch& patch : patches) {
        painter.setBrush(patch.colour);
        painter.drawPolygon(patch.shape);
    }
    painter.restore();
}

} // namespace velmora::paint
