/*
 * Looks up the program's strings by number and cuts them into fields at line breaks. The prompt,
 * tip and template functions all go through Field, which takes the string from LoadStringResource,
 * so an unknown number gives an empty result in each of them.
 */
#include "app_base/string_table.hpp"

#include <QStringList>
#include <map>

#include "app_base/resource_ids.hpp"

namespace velmora {

namespace {

const std::map<int, const char*>& StringTable() {
    // Built at the first call and kept from then on; later lookups share it.
    static const std::map<int, const char*> table = {
        {IDR_MAINFRAME, "Velmora\n\nVelmora\n\n\nVelmora.Document\nVelmora.Document"},
        {AFX_IDS_APP_TITLE, "Velmora"},
        {AFX_IDS_IDLEMESSAGE, "Ready"},
        {ID_PLAY, "Play\nPlay"},
        {ID_STOP, "Stop\nStop"},
        {ID_SHOW_LOG, "Log\nShow log"},
        {ID_FILE_NEW, "Create a new document\nNew"},
        {ID_FILE_OPEN, "Open an existing document\nOpen"},
        {ID_FILE_SAVE, "Save the active document\nSave"},
        {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
        {ID_FILE_PRINT, "Print the active document\nPrint"},
        {ID_FILE_MRU_FILE1, "Open this document"},
        {ID_FILE_MRU_FILE1 + 1, "Open this document"},
        {ID_FILE_MRU_FILE1 + 2, "Open this document"},
        {ID_FILE_MRU_FILE1 + 3, "Open this document"},
        {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
        {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
        {ID_INDICATOR_CAPS, "CAP"},
        {ID_INDICATOR_NUM, "NUM"},
        {ID_INDICATOR_SCRL, "SCRL"},
        {AFX_IDW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
        {AFX_IDW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
    };
    return table;
}

QString Field(int id, int field) {
    // QStringList::value gives an empty string for an index past the end, so "Open this document",
    // with no line break, has a prompt and no tip.
    return LoadStringResource(id).split(QLatin1Char('\n')).value(field);
}

} // namespace

QString LoadStringResource(int id) {
    const auto found = StringTable().find(id);
    return found == StringTable().end() ? QString() : QString::fromUtf8(found->second);
}

QString CommandPrompt(int command) {
    return Field(command, 0);
}

QString CommandTip(int command) {
    return Field(command, 1);
}

QString DocTemplateField(DocField field) {
    // The enumerator's value is the field's index, so the order of DocField must match the order
    // in the IDR_MAINFRAME string: RegFileTypeId is 5 and picks the sixth field,
    // "Velmora.Document".
    return Field(IDR_MAINFRAME, static_cast<int>(field));
}

} // namespace velmora
