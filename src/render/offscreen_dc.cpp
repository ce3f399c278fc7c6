/*
 * Unless printing, collects drawing in an image as large as the area is on the device, through a
 * painter with matching coordinates, and copies it to the target on destruction.
 */
#include "render/offscreen_dc.hpp"

namespace velmora {

COffscreenDC::COffscreenDC(QPainter& target, const QRect& area, bool printing)
    : m_target(target), m_rect(area), m_bMemDC(!printing) {
    if (!m_bMemDC) {
        return;
    }
    const QTransform toDevice = target.combinedTransform();
    m_deviceRect = toDevice.mapRect(QRectF(m_rect)).toAlignedRect();
    m_bitmap = QImage(m_deviceRect.size(), QImage::Format_RGB32);
    m_bitmap.fill(kClearColour);
    m_buffer.emplace(&m_bitmap);
    m_buffer->setTransform(toDevice *
                           QTransform::fromTranslate(-m_deviceRect.left(), -m_deviceRect.top()));
}

COffscreenDC::~COffscreenDC() {
    if (!m_bMemDC) {
        return;
    }
    // Ends painting on the image before it is read.
    m_buffer.reset();
    m_target.save();
    // The image is already in device pixels, so the target's scale must not apply again.
    m_target.resetTransform();
    m_target.drawImage(m_deviceRect.topLeft(), m_bitmap);
    m_target.restore();
}

} // namespace velmora
