#pragma once

#include <QProxyStyle>

namespace velmora {

// Menus drawn in the desktop's style, except that a checkable item shows no
// mark at all until it is checked, rather than an empty check box: a tool's
// item looks like any other command while the tool is not selected.
class CMenuStyle : public QProxyStyle {
  public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

} // namespace velmora
