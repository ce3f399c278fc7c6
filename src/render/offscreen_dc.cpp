#include "render/offscreen_dc.hpp"

COffscreenDC::COffscreenDC(QPainter& target, const QRect& area, bool printing)
    : m_target(target), m_rect(area), m_bMemDC(!printing) {
    if (!m_bMemDC) {
        return;
    }
    m_bitmap = QImage(m_rect.size(), QImage::Format_RGB32);
    m_bitmap.fill(kClearColour);
    m_buffer.emplace(&m_bitmap);
    m_buffer->translate(-m_rect.topLeft());
}

COffscreenDC::~COffscreenDC() {
    if (!m_bMemDC) {
        return;
    }
    m_buffer.reset();
    m_target.drawImage(m_rect.topLeft(), m_bitmap);
}
