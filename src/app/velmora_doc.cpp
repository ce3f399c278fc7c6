/*
 * Keeps a document's path and title in step: both change together, and only after the file
 * operation has succeeded. A failed open or save hands back the system's error text and leaves the
 * two as they were.
 */
#include "app/velmora_doc.hpp"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kUntitled = QStringLiteral("Untitled");

} // namespace

CVelmoraDoc::CVelmoraDoc() : m_title(kUntitled) {}

void CVelmoraDoc::OnNewDocument() {
    m_pathName.clear();
    m_title = kUntitled;
}

bool CVelmoraDoc::OnOpenDocument(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    SetPathName(path);
    return true;
}

bool CVelmoraDoc::OnSaveDocument(const QString& path, QString& error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.commit()) {
        error = file.errorString();
        return false;
    }
    SetPathName(path);
    return true;
}

void CVelmoraDoc::SetPathName(const QString& path) {
    // Stored as absolute, so a later change of working folder cannot redirect it; "maps/a.txt"
    // gives the title "a.txt".
    m_pathName = QFileInfo(path).absoluteFilePath();
    m_title = QFileInfo(path).fileName();
}
