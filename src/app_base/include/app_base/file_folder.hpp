#pragma once

#include <QString>

namespace velmora {

// Where the program's file dialogs start: the folder of the file last chosen
// in any of them (opened, saved, exported, recorded), kept in the settings
// between runs; the home folder before the first choice.
QString LastFolder();
// Remembers the folder of `file`, which the user just chose.
void RememberFolder(const QString& file);

} // namespace velmora
