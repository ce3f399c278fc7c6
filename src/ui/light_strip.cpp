#include "ui/light_strip.hpp"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "render/overview_marks.hpp"
#include "sim/world.hpp"

namespace velmora {

namespace {

constexpr QRgb kEmpty = 0xFF2B2E31;

} // namespace

CLightStrip::CLightStrip(const CWorld& world, QWidget* parent) : QWidget(parent), m_world(world) {
    setToolTip(tr("One row per junction, one column per step, newest at the right: green "
                  "lets North-South traffic go, red East-West, yellow nobody"));
    Reset();
}

void CLightStrip::Reset() {
    const int rows = std::max<int>(1, static_cast<int>(m_world.m_junctions.size()));
    m_cells = QImage(kSteps, rows, QImage::Format_RGB32);
    m_cells.fill(kEmpty);
    m_next = 0;
    m_recorded = 0;
    updateGeometry();
    update();
}

void CLightStrip::RecordStep() {
    const auto& junctions = m_world.m_junctions;
    if (static_cast<int>(junctions.size()) != m_cells.height() && !junctions.empty()) {
        Reset();
    }
    // One detach for the whole column, not one per row as scanLine() does.
    uchar* const cells = m_cells.bits();
    const qsizetype row = m_cells.bytesPerLine();
    for (int j = 0; j < static_cast<int>(junctions.size()); ++j) {
        reinterpret_cast<QRgb*>(cells + j * row)[m_next] =
            COverviewMarks::LightColour(junctions[j]);
    }
    m_next = (m_next + 1) % kSteps;
    m_recorded = std::min(m_recorded + 1, kSteps);
}

QRgb CLightStrip::CellColour(int junction, int age) const {
    return m_cells.pixel((m_next - 1 - age + 2 * kSteps) % kSteps, junction);
}

QSize CLightStrip::sizeHint() const {
    return QSize(kSteps, m_cells.height() * kRowHeight);
}

// The ring is drawn in two pieces, oldest first, stretched to the width.
void CLightStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int split = m_next;
    const double columnWidth = double(width()) / kSteps;
    const int height = m_cells.height() * kRowHeight;
    painter.drawImage(QRectF(0, 0, (kSteps - split) * columnWidth, height), m_cells,
                      QRectF(split, 0, kSteps - split, m_cells.height()));
    painter.drawImage(QRectF((kSteps - split) * columnWidth, 0, split * columnWidth, height),
                      m_cells, QRectF(0, 0, split, m_cells.height()));
}

} // namespace velmora
