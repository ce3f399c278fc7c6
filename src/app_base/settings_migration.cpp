#include "app_base/settings_migration.hpp"

#include <QCoreApplication>
#include <QSettings>

namespace velmora {

namespace {

const QString kMigratedKey = QStringLiteral("settings/readOldLocation");

} // namespace

void MigrateSettings(QSettings& current, const QSettings& old) {
    // Without old settings nothing is written, so a run that must leave the
    // settings alone (velmora --check) does.
    if (current.value(kMigratedKey).toBool() || old.allKeys().isEmpty()) {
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
