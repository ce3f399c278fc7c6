/*
 * Draws a checkable menu item that is not checked from a copy of its option marked as not
 * checkable, and hands everything else to the base style as it came.
 */
#include "menu_style.hpp"

#include <QStyleOptionMenuItem>

namespace velmora {

void CMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    // Null when the option is not a menu item's, so item is tested before use.
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuItem && item && item->checkType != QStyleOptionMenuItem::NotCheckable &&
        !item->checked) {
        // The menu still keeps the mark's column, so the texts stay aligned.
        QStyleOptionMenuItem unmarked(*item);
        unmarked.checkType = QStyleOptionMenuItem::NotCheckable;
        QProxyStyle::drawControl(element, &unmarked, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

} // namespace velmora
