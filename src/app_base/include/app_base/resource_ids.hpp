#pragma once

namespace velmora {

// Numbers of the commands, strings, menus and pictures that the windows share.
// Commands reach their handlers by these numbers, and the string table holds
// each command's status-bar prompt and tool tip under the same number.

// Resources: the main frame's menu, accelerators, icon and document template
// string; the tool bar bitmap and the tool cursors.
constexpr int IDR_MAINFRAME = 128;
constexpr int IDB_TOOLBAR = 131;
constexpr int IDC_REMOVE_CAR = 132;
constexpr int IDC_CAR_INFO = 133;
constexpr int IDC_ADD_CAR = 134;

// The view's commands.
constexpr int ID_PLAY = 32773;
constexpr int ID_STOP = 32774;
constexpr int ID_SHOW_LOG = 32778;
constexpr int ID_ADD_CAR = 32780;
constexpr int ID_REMOVE_CAR = 32781;
constexpr int ID_CAR_INFO = 32783;

// Document, printing and application commands.
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_SAVE_AS = 57604;
constexpr int ID_FILE_PRINT = 57607;
// The recent-file list's entries, newest first: 57616 to 57619.
constexpr int ID_FILE_MRU_FILE1 = 57616;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;

// Bars: their window numbers double as the View menu's show/hide commands.
constexpr int AFX_IDW_TOOLBAR = 59392;
constexpr int AFX_IDW_STATUS_BAR = 59393;

// Strings that are not command prompts.
constexpr int AFX_IDS_APP_TITLE = 57344;
constexpr int AFX_IDS_IDLEMESSAGE = 57345;
constexpr int ID_INDICATOR_CAPS = 59137;
constexpr int ID_INDICATOR_NUM = 59138;
constexpr int ID_INDICATOR_SCRL = 59139;

} // namespace velmora
