#include "app_base/dialog_units.hpp"

#include <QFontMetrics>

namespace velmora {

namespace {

// The average width of the 52 Latin letters, rounded to the nearest pixel.
int AverageCharWidth(const QFontMetrics& metrics) {
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return (letters / 26 + 1) / 2;
}

// a * b / c rounded to the nearest integer, for non-negative values.
int ScaleRounded(int a, int b, int c) {
    return (a * b + c / 2) / c;
}

} // namespace

CDialogUnits::CDialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    m_baseX = AverageCharWidth(metrics);
    m_baseY = metrics.height();
}

int CDialogUnits::X(int units) const {
    return ScaleRounded(units, m_baseX, 4);
}

int CDialogUnits::Y(int units) const {
    return ScaleRounded(units, m_baseY, 8);
}

QRect CDialogUnits::Rect(int x, int y, int width, int height) const {
    return {X(x), Y(y), X(width), Y(height)};
}

QSize CDialogUnits::Size(int width, int height) const {
    return {X(width), Y(height)};
}

} // namespace velmora
