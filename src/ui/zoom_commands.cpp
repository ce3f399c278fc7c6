/*
 * Registers the zoom actions from one table, which pairs the description of an action with the
 * view method it triggers, so a further command needs only another row.
 */
#include "ui/zoom_commands.hpp"

#include <QAction>

#include "ui/action_registry.hpp"
#include "ui/velmora_view.hpp"

namespace velmora {

// The view is the QObject parent and so deletes this object with itself.
CZoomCommands::CZoomCommands(CVelmoraView& view, CActionRegistry& actions) : QObject(&view) {
    using ViewCommand = void (CVelmoraView::*)();
    // Zoom in has a second key because on many keyboards plus is the shifted equals key, and
    // Ctrl+= spares the user the Shift.
    const std::pair<ActionSpec, ViewCommand> commands[] = {
        {{.name = "zoom.in",
          .text = "Zoom &In",
          .keys = {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
          .prompt = "Show the map larger"},
         &CVelmoraView::OnZoomIn},
        {{.name = "zoom.out",
          .text = "Zoom &Out",
          .keys = {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
          .prompt = "Show more of the map"},
         &CVelmoraView::OnZoomOut},
        {{.name = "zoom.actual",
          .text = "&Actual Size",
          .keys = {QKeySequence(Qt::CTRL | Qt::Key_0)},
          .prompt = "Show the map at 100%, one map pixel per screen pixel"},
         &CVelmoraView::OnZoomActualSize},
        {{.name = "zoom.fit",
          .text = "&Fit City",
          .keys = {QKeySequence(Qt::CTRL | Qt::Key_9)},
          .prompt = "Show the whole city"},
         &CVelmoraView::OnZoomToFit},
    };
    for (const auto& [spec, command] : commands) {
        connect(actions.Add(spec), &QAction::triggered, &view, command);
    }
}

} // namespace velmora
