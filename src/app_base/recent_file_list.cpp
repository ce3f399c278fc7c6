/*
 * Keeps the list as numbered settings entries; Add reads it whole, reorders it in memory and
 * writes all slots again. With A, B, C, D stored, adding C gives C, A, B, D, and adding E gives E,
 * A, B, C.
 */
#include "app_base/recent_file_list.hpp"

#include <QSettings>

namespace velmora {

namespace {

const QString kSection = QStringLiteral("Recent File List");

QString EntryKey(int index) {
    return QStringLiteral("File%1").arg(index + 1);
}

} // namespace

QStringList CRecentFileList::Files() {
    QSettings settings;
    settings.beginGroup(kSection);
    QStringList files;
    for (int i = 0; i < kSize; ++i) {
        const QString file = settings.value(EntryKey(i)).toString();
        if (!file.isEmpty()) {
            files << file;
        }
    }
    return files;
}

void CRecentFileList::Add(const QString& path) {
    QStringList files = Files();
    files.removeAll(path);
    files.prepend(path);
    QSettings settings;
    settings.beginGroup(kSection);
    for (int i = 0; i < kSize; ++i) {
        if (i < files.size()) {
            settings.setValue(EntryKey(i), files[i]);
        } else {
            // Clears slots past the end of a shorter list.
            settings.remove(EntryKey(i));
        }
    }
}

} // namespace velmora
