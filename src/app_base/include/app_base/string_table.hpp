#pragma once

#include <QString>

namespace velmora {

// The program's strings by number. A command's string holds its status-bar
// prompt, a line break and its tool tip; a command without a string has
// neither.
QString LoadStringResource(int id);
QString CommandPrompt(int command);
QString CommandTip(int command);

// Fields of the document template string: the window title, the document
// name, the new-file type name, the file filter's name and extension, and the
// file type's id and name.
enum class DocField {
    WindowTitle,
    DocName,
    FileNewName,
    FilterName,
    FilterExt,
    RegFileTypeId,
    RegFileTypeName
};
QString DocTemplateField(DocField field);

} // namespace velmora
