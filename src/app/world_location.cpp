/*
 * Finds the folder the start world is read from and loads it into a world or a simulation. The
 * working folder is tried before the bundled one, and the first that holds the list file wins.
 * LoadStartWorld runs the search and then the load; LoadStartSimulation passes that pair to the
 * simulation as its loading callback. Failures leave here as exceptions.
 */
#include "app/world_location.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "load/file_error.hpp"
#include "load/world_loader.hpp"
#include "sim/simulation.hpp"

namespace velmora {

namespace {

const QString kListName = QStringLiteral("World.txt");
const QString kWorkingFolder = QStringLiteral(".");

bool HoldsWorld(const QString& folder) {
    return QFileInfo::exists(QDir(folder).filePath(kListName));
}

} // namespace

QString BundledWorldFolder() {
    // VELMORA_BUNDLED_WORLD is the installed world folder relative to the
    // installed program's folder, set by the build from the install layout.
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                               .filePath(QStringLiteral(VELMORA_BUNDLED_WORLD)));
}

QString FindWorldFolder(const QString& working, const QString& bundled) {
    for (const QString& folder : {working, bundled}) {
        if (HoldsWorld(folder)) {
            return folder;
        }
    }
    // The working folder is passed as ".", which would tell the user nothing, so the message
    // spells out its absolute path.
    const QString text =
        QStringLiteral("No world to load: there is no %1 in the working folder %2, "
                       "nor in the bundled city's folder %3.")
            .arg(kListName, QDir::toNativeSeparators(QDir(working).absolutePath()),
                 QDir::toNativeSeparators(bundled));
    throw std::runtime_error(text.toStdString());
}

void LoadWorldFolder(CWorld& world, const QString& folder) {
    try {
        LoadWorld(world, QFile::encodeName(folder).toStdString(), kListName.toStdString());
    } catch (const FileError& error) {
        // An error from the working folder goes on unchanged, while one from another folder gets
        // that folder put before it. The test compares text, so "." matches but the same folder's
        // absolute path does not.
        if (folder == kWorkingFolder) {
            throw;
        }
        throw std::runtime_error(QDir::toNativeSeparators(folder).toStdString() + ": " +
                                 error.what());
    }
}

QString LoadStartWorld(CWorld& world) {
    const QString folder = FindWorldFolder(kWorkingFolder, BundledWorldFolder());
    LoadWorldFolder(world, folder);
    return folder;
}

} // namespace velmora

namespace velmora {

void LoadStartSimulation(CSimulation& simulation) {
    simulation.Load([](CWorld& world) { LoadStartWorld(world); });
}

} // namespace velmora
