/*
 * Keeps one simulation together with the name, title and unsaved-change counts of its document.
 * Opening, restarting and saving share one pattern: the step that can fail runs first, its
 * exception becomes the error text, and the name, start path and counters change only after it
 * succeeds. In between, the simulation reports steps, car changes and time jumps through the
 * observer calls, which raise the counters that MarkSaved sets back to zero.
 */
#include "app_base/velmora_doc.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <exception>

#include "app_base/save_file.hpp"
#include "load/snapshot.hpp"

namespace velmora {

namespace {

const QString kUntitled = QStringLiteral("Untitled");

// Where the world's files lie; empty for a world built in memory.
QString WorldFolder(const CWorld& world) {
    return QString::fromStdString(world.m_sourceFolder.string());
}

} // namespace

CVelmoraDoc::CVelmoraDoc() : m_title(kUntitled) {
    // The observer is registered for the document's whole life and removed in the destructor, so
    // the simulation never holds a pointer to a dead document.
    m_simulation.AddObserver(this);
}

CVelmoraDoc::~CVelmoraDoc() {
    m_simulation.RemoveObserver(this);
}

void CVelmoraDoc::OnLoad(const WorldLoader& loadWorld) {
    // An exception from the loader leaves here at once, so the start path, title and counters
    // below keep their old values.
    loadWorld(m_simulation);
    m_startPath.clear();
    TitleFromWorld();
    MarkSaved();
}

void CVelmoraDoc::OnNewDocument() {
    m_pathName.clear();
    m_pathIsSnapshot = false;
    m_title = kUntitled;
}

bool CVelmoraDoc::OnOpenDocument(const QString& path, QString& error) {
    velmora::WorldFileKind kind{};
    try {
        kind = velmora::OpenWorldFile(m_simulation, QFile::encodeName(path).toStdString());
    } catch (const std::exception& failure) {
        error = QString::fromUtf8(failure.what());
        return false;
    }
    SetPathName(path);
    m_pathIsSnapshot = kind == velmora::WorldFileKind::Snapshot;
    // SetPathName has just set the title from the file name, which is right for a snapshot. A
    // world's list file is titled by its folder instead, so this must come second.
    if (!m_pathIsSnapshot) {
        TitleFromWorld();
    }
    m_startPath = path;
    MarkSaved();
    return true;
}

bool CVelmoraDoc::OnRestart(const WorldLoader& loadWorld, QString& error,
                            const std::function<void()>& edit) {
    try {
        if (m_startPath.isEmpty()) {
            loadWorld(m_simulation);
        } else {
            velmora::OpenWorldFile(m_simulation, QFile::encodeName(m_startPath).toStdString());
        }
    } catch (const std::exception& failure) {
        error = QString::fromUtf8(failure.what());
        return false;
    }
    // The edits run before MarkSaved because they may raise the change counters, which would make
    // a freshly restarted world look modified.
    if (edit) {
        edit();
    }
    MarkSaved();
    return true;
}

bool CVelmoraDoc::OnSaveDocument(const QString& path, QString& error, const SnapshotMaker& make) {
    std::string text;
    try {
        text = make ? make(m_simulation, QFile::encodeName(path).toStdString())
                    : velmora::SnapshotText(m_simulation);
    } catch (const std::exception& failure) {
        error = QString::fromUtf8(failure.what());
        return false;
    }
    if (!SaveFile(path, text, error)) {
        return false;
    }
    SetPathName(path);
    m_pathIsSnapshot = true;
    MarkSaved();
    return true;
}

bool CVelmoraDoc::CanSaveInPlace() const {
    if (m_pathName.isEmpty() || !m_pathIsSnapshot) {
        return false;
    }
    QFile file(m_pathName);
    // With the file gone there is nothing to overwrite, so no question is needed.
    if (!file.exists()) {
        return true;
    }
    // Something else may have taken the snapshot's name since.
    return file.open(QIODevice::ReadOnly) && velmora::IsSnapshotText(file.readAll().toStdString());
}

void CVelmoraDoc::SetPathName(const QString& path) {
    m_pathName = QFileInfo(path).absoluteFilePath();
    // Only the last suffix is dropped: "town.v2.json" gives "town.v2".
    m_title = QFileInfo(path).completeBaseName();
}

void CVelmoraDoc::TitleFromWorld() {
    const QString folder = WorldFolder(World());
    m_title = folder.isEmpty() ? kUntitled : QDir(folder).dirName();
}

void CVelmoraDoc::MarkSaved() {
    m_stepsSinceSaved = 0;
    m_carChangesSinceSaved = 0;
    m_roadEditsSinceSaved = 0;
}

void CVelmoraDoc::OnStepped(const CSimulation& /*simulation*/) {
    ++m_stepsSinceSaved;
}

void CVelmoraDoc::OnCarAdded(const CSimulation& /*simulation*/, int /*car*/) {
    ++m_carChangesSinceSaved;
}

void CVelmoraDoc::OnCarRemoved(const CSimulation& /*simulation*/, int /*car*/) {
    ++m_carChangesSinceSaved;
}

// Another step of the same city is unsaved as much as the steps between.
void CVelmoraDoc::OnTimeMoved(const CSimulation& simulation, int64_t from) {
    // The distance counts in both directions: going from step 500 back to 420 adds 80, not -80, so
    // a jump back cannot cancel earlier unsaved steps.
    m_stepsSinceSaved += std::abs(simulation.StepNumber() - from);
}

} // namespace velmora
