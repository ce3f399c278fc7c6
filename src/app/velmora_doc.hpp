#pragma once

#include <QString>

#include "sim/world.hpp"

// The one document of the program. Its only content is the simulated world,
// and that is never stored: opening a file reads nothing and saving writes an
// empty file. What the document keeps of a file is its name, for the caption
// and for later saves.
class CVelmoraDoc {
  public:
    CVelmoraDoc();
    CVelmoraDoc(const CVelmoraDoc&) = delete;
    CVelmoraDoc& operator=(const CVelmoraDoc&) = delete;

    // A fresh untitled document; the world is left as it is.
    void OnNewDocument();
    // Opens `path` for reading to make sure it can be read, and reads nothing.
    bool OnOpenDocument(const QString& path, QString& error);
    // Writes `path` as an empty file.
    bool OnSaveDocument(const QString& path, QString& error);

    const QString& Title() const { return m_title; }
    const QString& PathName() const { return m_pathName; }

    CWorld m_world;

  private:
    void SetPathName(const QString& path);

    QString m_title;
    QString m_pathName;
};
