#include "app_base/settings_migration.hpp"

#include <QCoreApplication>
#include <QSettings>

namespace velmora {

namespace {

const QString kMigratedKey = QStringLiteral("settings/readOldLocation");

} // namespace

void MigrateSettings(QSettings& current, const QSettings& old) {
    if (current.value(kMigratedKey).toBool()) {
        return;
    }
    for (const QString& key : old.allKeys()) {
        if (!current.contains(key)) {
            current.setValue(key, old.value(key));
        }
    }
    current.setValue(kMigratedKey, true);
}

void MigrateOldSettings() {
    QSettings current;
    const QSettings old(QString::fromUtf8(kOldSettingsOrganisation),
                        QCoreApplication::applicationName());
    MigrateSettings(current, old);
}

} // namespace velmora
