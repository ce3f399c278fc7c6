/*
 * Finds a command's tool bar button, null when the bar has none, and works out the title as
 * displayed.
 */
#include "test_program.hpp"

#include <QToolBar>

namespace velmora {

QToolButton* ToolButton(CMainFrame& frame, int command) {
    return qobject_cast<QToolButton*>(frame.m_toolBar->widgetForAction(frame.Action(command)));
}

QString ShownTitle(const QWidget& window) {
    return window.windowTitle().replace(
        QStringLiteral("[*]"), window.isWindowModified() ? QStringLiteral("*") : QString());
}

} // namespace velmora
