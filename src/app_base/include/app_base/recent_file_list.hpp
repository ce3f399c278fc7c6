#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The per-user list of the last documents opened or saved, newest first,
// kept in the program's settings so that it survives the run.
class CRecentFileList {
  public:
    static constexpr int kSize = 4;

    static QStringList Files();
    // Puts `path` at the front, dropping an older entry for the same file and
    // anything beyond the list's size.
    static void Add(const QString& path);
};

} // namespace velmora
