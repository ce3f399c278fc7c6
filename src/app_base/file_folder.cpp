/*
 * Stores the folder of the last chosen file under one settings key and reads it back as a starting
 * place for dialogs.
 */
#include "app_base/file_folder.hpp"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace velmora {

namespace {

const QString kKey = QStringLiteral("files/lastFolder");

} // namespace

QString LastFolder() {
    const QString folder = QSettings().value(kKey).toString();
    // The stored folder may have been deleted since, so it must still be a folder.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void RememberFolder(const QString& file) {
    QSettings().setValue(kKey, QFileInfo(file).absolutePath());
}

} // namespace velmora
