#pragma once

#include <QKeySequence>
#include <vector>

namespace velmora {

// The main frame's menu bar and keyboard accelerators, as data: the frame
// builds its menus and shortcuts from these tables.

struct MenuItemResource {
    int command; // 0 for a separator
    const char* text;
};

struct PopupResource {
    const char* title;
    std::vector<MenuItemResource> items;
};

struct AcceleratorResource {
    QKeySequence key;
    int command;
};

const std::vector<PopupResource>& MainMenu();
const std::vector<AcceleratorResource>& MainAccelerators();

} // namespace velmora
