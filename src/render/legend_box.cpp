/*
 * Measures and draws a small key box: a bold title, then one row per entry with a marker, a label
 * and a right-aligned value, or a bold heading alone. DrawLegend takes the box from LegendSize and
 * then lays out the rows with the same fonts, indent and padding, so a change to one of these in
 * either method needs the same change in the other. The painter's state is put back before the box
 * is returned.
 */
#include "render/legend_box.hpp"

#include <QFontMetrics>
#include <algorithm>

namespace velmora {
namespace {

constexpr int kPixelSize = 12;
constexpr int kMarker = 6; // radius of a dot, half the side of a square
constexpr int kPadding = 10;

// Overrides size and weight but keeps the rest of the base font, so measuring and drawing agree
// whatever size the painter's font has.
QFont LegendFont(const QFont& base, bool bold = false) {
    QFont font = base;
    font.setPixelSize(kPixelSize);
    font.setBold(bold);
    return font;
}

int RowHeight(const QFontMetrics& metrics) {
    return metrics.height() + 4;
}

void DrawMarker(QPainter& painter, const LegendRow& row, const QPoint& centre) {
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(row.colour);
    if (row.marker == LegendRow::kDot) {
        painter.drawEllipse(centre, kMarker, kMarker);
    } else {
        painter.drawRect(QRect(centre - QPoint(kMarker, kMarker), QSize(2, 2) * kMarker));
    }
}

} // namespace

QSize LegendSize(const QPainter& painter, const Legend& legend) {
    const QFontMetrics metrics(LegendFont(painter.font()));
    const QFontMetrics bold(LegendFont(painter.font(), true));
    int labels = 0;
    int values = 0;
    for (const LegendRow& row : legend.rows) {
        // The 24 pixels are the marker column, by which DrawLegend shifts its labels too; a
        // heading has no marker and starts at the edge.
        const int indent = row.marker == LegendRow::kHeading ? 0 : 24;
        const QFontMetrics& font = row.marker == LegendRow::kHeading ? bold : metrics;
        labels = std::max(labels, indent + font.horizontalAdvance(row.label));
        values = std::max(values, metrics.horizontalAdvance(row.value));
    }
    // The gap of 16 counts only if some row has a value. Labels 80, values 30 and title 60 wide
    // give max(80 + 16 + 30, 60) + 20 = 146.
    const int width =
        std::max(labels + (values > 0 ? 16 + values : 0), bold.horizontalAdvance(legend.title)) +
        2 * kPadding;
    // One row more for the title. The 14 below is the 8 DrawLegend leaves above the title plus 6
    // under the last row.
    const int rows = static_cast<int>(legend.rows.size()) + 1;
    return {width, RowHeight(metrics) * rows + 14};
}

QRect DrawLegend(QPainter& painter, const QPoint& corner, const Legend& legend) {
    const QRect box(corner, LegendSize(painter, legend));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = LegendFont(painter.font());
    const QFont bold = LegendFont(painter.font(), true);
    const int row = RowHeight(QFontMetrics(font));
    painter.setPen(QPen(QColor(0, 0, 0, 90), 1));
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRoundedRect(box, 6, 6);
    int y = box.top() + 8;
    const int width = box.width() - 2 * kPadding;
    painter.setFont(bold);
    painter.setPen(Qt::black);
    painter.drawText(QRect(box.left() + kPadding, y, width, row), Qt::AlignVCenter, legend.title);
    for (const LegendRow& entry : legend.rows) {
        y += row;
        const QRect line(box.left() + kPadding, y, width, row);
        if (entry.marker == LegendRow::kHeading) {
            painter.setFont(bold);
            painter.setPen(Qt::black);
            painter.drawText(line, Qt::AlignVCenter, entry.label);
            continue;
        }
        DrawMarker(painter, entry, QPoint(line.left() + 7, line.center().y() + 1));
        // Set again for each row, since the title or a heading before it leaves the bold font on.
        painter.setFont(font);
        painter.setPen(entry.dimmed ? QColor(134, 142, 150) : QColor(Qt::black));
        painter.drawText(line.adjusted(24, 0, 0, 0), Qt::AlignVCenter, entry.label);
        painter.drawText(line, Qt::AlignVCenter | Qt::AlignRight, entry.value);
    }
    painter.restore();
    return box;
}

} // namespace velmora
