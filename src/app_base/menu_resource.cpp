#include "app_base/menu_resource.hpp"

#include "app_base/resource_ids.hpp"

namespace velmora {

const std::vector<PopupResource>& MainMenu() {
    static const std::vector<PopupResource> menu = {
        {"&Command",
         {{ID_PLAY, "&Play"},
          {ID_STOP, "&Stop"},
          {0, nullptr},
          {ID_ADD_CAR, "Add car"},
          {ID_REMOVE_CAR, "Remove car"},
          {0, nullptr},
          {ID_CAR_INFO, "View car info"}}},
        {"Log", {{ID_SHOW_LOG, "Show log"}}},
        {"&View", {{AFX_IDW_TOOLBAR, "&Toolbar"}, {AFX_IDW_STATUS_BAR, "&Status Bar"}}},
        {"&Help", {{ID_APP_ABOUT, "&About Velmora..."}}},
    };
    return menu;
}

// Only the keys that reach a command are bound. The editing keys (Ctrl+Z,
// Ctrl+X, Ctrl+C, Ctrl+V and their older forms) and F6 / Shift+F6 name
// commands this program does not have, so they stay unbound and do nothing.
const std::vector<AcceleratorResource>& MainAccelerators() {
    static const std::vector<AcceleratorResource> keys = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), ID_FILE_NEW},
        {QKeySequence(Qt::CTRL | Qt::Key_O), ID_FILE_OPEN},
        {QKeySequence(Qt::CTRL | Qt::Key_S), ID_FILE_SAVE},
        {QKeySequence(Qt::CTRL | Qt::Key_P), ID_FILE_PRINT},
    };
    return keys;
}

} // namespace velmora
