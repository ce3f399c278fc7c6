#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QString>
#include <vector>

namespace velmora {

// A legend as the map shows it, in screen pixels: a pale box with a bold
// title and one row per entry (a marker in the entry's colour, its words and
// an optional count). A row without a marker is a heading.
struct LegendRow {
    enum Marker { kHeading, kDot, kSquare };
    Marker marker = kDot;
    QColor colour{};
    QString label{};
    QString value{};
    bool dimmed = false; // drawn grey, as for a count of 0
};

struct Legend {
    QString title;
    std::vector<LegendRow> rows;
};

// The legend's size in the painter's font at the legends' pixel size.
QSize LegendSize(const QPainter& painter, const Legend& legend);
// Draws the legend with its top-left corner at `corner`; returns its box.
QRect DrawLegend(QPainter& painter, const QPoint& corner, const Legend& legend);

} // namespace velmora
