#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <optional>

namespace velmora {

// Double buffering for one repaint: the scene is composed in an image the size
// of the area being repainted as it lands on the target's device (so a
// zoomed-out view needs no picture of the whole map), and copied to the target
// in one operation when this object ends, so the target changes in a single
// step. A printer is drawn on directly.
class COffscreenDC {
  public:
    static constexpr QRgb kClearColour = 0xFF6E7275; // beyond the map: a quiet grey

    // `area` is the region being repainted, in the target painter's logical
    // coordinates (map pixels); the buffer's painter maps them as the target's
    // does.
    COffscreenDC(QPainter& target, const QRect& area, bool printing = false);
    ~COffscreenDC();
    COffscreenDC(const COffscreenDC&) = delete;
    COffscreenDC& operator=(const COffscreenDC&) = delete;

    // The painter to draw the scene with, in the target's logical coordinates.
    QPainter& Painter() { return m_bMemDC ? *m_buffer : m_target; }
    const QImage& Buffer() const { return m_bitmap; }

  private:
    QPainter& m_target;
    QRect m_rect;
    QRect m_deviceRect; // the buffer's place on the target's device
    bool m_bMemDC;
    QImage m_bitmap;
    std::optional<QPainter> m_buffer;
};

} // namespace velmora
