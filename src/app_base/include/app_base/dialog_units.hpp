#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

namespace velmora {

// Dialog layouts are given in dialog units, which scale with the dialog's
// font: a horizontal unit is a quarter of the font's average character width,
// a vertical unit an eighth of its character height. So a dialog keeps its
// proportions to its text whatever font the desktop uses.
class CDialogUnits {
  public:
    explicit CDialogUnits(const QFont& font);

    int X(int units) const;
    int Y(int units) const;
    QRect Rect(int x, int y, int width, int height) const;
    QSize Size(int width, int height) const;

    // Pixels per four horizontal and per eight vertical units.
    int BaseX() const { return m_baseX; }
    int BaseY() const { return m_baseY; }

  private:
    int m_baseX;
    int m_baseY;
};

} // namespace velmora
