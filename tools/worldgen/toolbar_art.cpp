/*
 * Paints the tool bar's pictures side by side into one strip of equal cells. Each painter works in
 * coordinates of its own cell, and the car is shared by three cells that add a different sign to
 * it. After the drawing, nearly grey pixels are set to the exact background grey, and the last
 * cell is filled with white.
 */
#include "worldgen/toolbar_art.hpp"

#include <QPainter>
#include <QPainterPath>
#include <cstdlib>

namespace velmora::worldgen {

namespace {

// Seven cells of 29 × 25 pixels make a strip of 203 × 25.
constexpr int kCellWidth = 29;
constexpr int kCellHeight = 25;
constexpr int kCells = 7;
// Must match the 192 that SnapBackground measures from.
const QColor kGrey{192, 192, 192};
const QColor kGreen{34, 168, 58};
const QColor kGreenEdge{18, 96, 32};
const QColor kInk{64, 64, 72};

void PaintPlay(QPainter& painter) {
    painter.setPen(QPen(kGreenEdge, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(kGreen);
    // Coordinates ending in .5 are pixel centres: the one-pixel outline at x = 9.5 covers exactly
    // column 9 and stays sharp under antialiasing.
    painter.drawPolygon(QPolygonF({{9.5, 4.5}, {9.5, 20.5}, {21.5, 12.5}}));
}

void PaintStop(QPainter& painter) {
    painter.setPen(QPen(QColor(130, 20, 20), 1));
    painter.setBrush(QColor(214, 40, 40));
    // The two bars run from 8.5 to 12.5 and from 16.5 to 20.5, centred on 14.5, the middle of the
    // cell.
    painter.drawRect(QRectF(8.5, 5.5, 4, 14));
    painter.drawRect(QRectF(16.5, 5.5, 4, 14));
}

void PaintLog(QPainter& painter) {
    painter.setPen(QPen(kInk, 1));
    painter.setBrush(Qt::white);
    painter.drawPolygon(
        QPolygonF({{5.5, 2.5}, {15.5, 2.5}, {19.5, 6.5}, {19.5, 21.5}, {5.5, 21.5}}));
    // The folded corner, drawn along the edge that the page's outline cuts off.
    painter.drawPolyline(QPolygonF({{15.5, 2.5}, {15.5, 6.5}, {19.5, 6.5}}));
    painter.setPen(QPen(QColor(150, 150, 160), 1));
    for (double y : {8.5, 11.5, 14.5, 17.5}) {
        // Lines below y = 12 stop at x = 12 to stay clear of the clock, whose outline begins at x
        // = 13.
        painter.drawLine(QPointF(8, y), QPointF(y < 12 ? 17 : 12, y));
    }
    painter.setPen(QPen(kInk, 1));
    painter.setBrush(QColor(255, 250, 226));
    // The clock covers the page's lower right corner, so it has to follow the page.
    painter.drawEllipse(QPointF(19.5, 16.5), 6, 6);
    painter.setPen(QPen(QColor(40, 40, 48), 1.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(19.5, 16.5), QPointF(19.5, 12.5));
    painter.drawLine(QPointF(19.5, 16.5), QPointF(22.5, 16.5));
}

// A small car seen from the side, like the cars on the map in colour.
void PaintCar(QPainter& painter) {
    painter.setPen(QPen(QColor(20, 56, 130), 1));
    painter.setBrush(QColor(40, 108, 226));
    QPainterPath body;
    body.moveTo(2.5, 19.5);
    body.lineTo(2.5, 15.5);
    body.lineTo(6.5, 14.5);
    body.lineTo(9.5, 10.5);
    body.lineTo(16.5, 10.5);
    body.lineTo(19.5, 14.5);
    body.lineTo(22.5, 15.5);
    body.lineTo(22.5, 19.5);
    body.closeSubpath();
    painter.drawPath(body);
    // Windows and wheels have no outline. The pen stays off on return, so whatever is drawn next
    // must set its own.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(196, 226, 250));
    painter.drawPolygon(QPolygonF({{8, 14.5}, {10.2, 11.6}, {12.4, 11.6}, {12.4, 14.5}}));
    painter.drawPolygon(QPolygonF({{13.8, 14.5}, {13.8, 11.6}, {16, 11.6}, {18.2, 14.5}}));
    for (double x : {7.0, 18.0}) {
        // Set anew for each wheel, as the lighter hub changes the brush.
        painter.setBrush(QColor(40, 40, 44));
        painter.drawEllipse(QPointF(x, 19.5), 2.6, 2.6);
        painter.setBrush(QColor(190, 190, 196));
        painter.drawEllipse(QPointF(x, 19.5), 1.0, 1.0);
    }
}

// A plus or minus sign at the upper right of the picture; its outline ends
// half a pixel inside the picture's last column.
void PaintSign(QPainter& painter, bool plus) {
    constexpr double x = 23.5;
    constexpr double y = 7.5;
    constexpr double arm = 4.5;
    constexpr double half = 1.6;
    painter.setPen(QPen(kGreenEdge, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(kGreen);
    if (!plus) {
        // The same size as the horizontal bar of the plus, 9 by 3.2, so the two signs line up.
        painter.drawRect(QRectF(x - arm, y - half, 2 * arm, 2 * half));
        return;
    }
    // One outline through twelve corners; two crossed rectangles would show their edges in the
    // middle.
    painter.drawPolygon(QPolygonF({{x - half, y - arm},
                                   {x + half, y - arm},
                                   {x + half, y - half},
                                   {x + arm, y - half},
                                   {x + arm, y + half},
                                   {x + half, y + half},
                                   {x + half, y + arm},
                                   {x - half, y + arm},
                                   {x - half, y + half},
                                   {x - arm, y + half},
                                   {x - arm, y - half},
                                   {x - half, y - half}}));
}

// A question mark at the upper right, its stroke clear of the last column.
void PaintQuestion(QPainter& painter) {
    // This shift stays on the painter after the return; the caller has to restore it, as the cell
    // helper does.
    painter.translate(-2, 0);
    QPainterPath hook;
    hook.moveTo(21.2, 6.0);
    hook.cubicTo(21.2, 3.0, 27.4, 3.0, 27.4, 5.8);
    hook.cubicTo(27.4, 8.0, 24.3, 8.2, 24.3, 10.6);
    // The hook is stroked twice, wide and dark, then narrow and green, which leaves a dark edge of
    // 0.9 on either side.
    for (const auto& [colour, width] : {std::pair{kGreenEdge, 3.8}, std::pair{kGreen, 2.0}}) {
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        // With a brush the open hook would be filled as an area.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(hook);
    }
    painter.setPen(QPen(kGreenEdge, 1));
    painter.setBrush(kGreen);
    painter.drawEllipse(QPointF(24.3, 13.8), 1.5, 1.5);
}

// Antialiasing leaves a halo of nearly grey pixels; they become the exact
// grey, so that the window recolours them with the background.
void SnapBackground(QImage& strip) {
    for (int y = 0; y < strip.height(); ++y) {
        // Reading a row as QRgb needs a format of 32 bits a pixel, which the strip has.
        auto* row = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < strip.width(); ++x) {
            const int distance = std::abs(qRed(row[x]) - 192) + std::abs(qGreen(row[x]) - 192) +
                                 std::abs(qBlue(row[x]) - 192);
            // The sum over the three channels decides: (200, 200, 200) is 24 away and becomes
            // grey, (201, 200, 200) is 25 away and stays. Colours meant to be seen must lie
            // farther off than that.
            if (distance <= 24) {
                row[x] = kGrey.rgb();
            }
        }
    }
}

} // namespace

QImage ToolbarStrip() {
    QImage strip(kCellWidth * kCells, kCellHeight, QImage::Format_RGB32);
    strip.fill(kGrey);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the origin to the cell's left edge. Restoring afterwards also drops the pen, brush and
    // shift that the picture left behind. Nothing clips a picture to its cell.
    auto cell = [&](int index, auto paint) {
        painter.save();
        painter.translate(index * kCellWidth, 0);
        paint(painter);
        painter.restore();
    };
    cell(0, PaintPlay);
    cell(1, PaintStop);
    cell(2, PaintLog);
    cell(3, [](QPainter& p) {
        PaintCar(p);
        PaintSign(p, true);
    });
    cell(4, [](QPainter& p) {
        PaintCar(p);
        PaintSign(p, false);
    });
    cell(5, [](QPainter& p) {
        PaintCar(p);
        PaintQuestion(p);
    });
    // Ends the painting before the pixels are changed directly, and frees the strip for the second
    // painter.
    painter.end();
    SnapBackground(strip);
    QPainter blank(&strip);
    // The cell at index 6 covers columns 174 to 202 and holds no picture, only white.
    blank.fillRect(6 * kCellWidth, 0, kCellWidth, kCellHeight, Qt::white);
    return strip;
}

} // namespace velmora::worldgen
