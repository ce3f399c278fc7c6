#pragma once

#include <QObject>
#include <QString>

#include "app_base/velmora_doc.hpp"

class QMenu;
class QWidget;

namespace velmora {

class CActionRegistry;
class CSimulationController;

// The File menu and Restart: New, Open, Import OpenStreetMap, Open Recent,
// Save, Save As, Quit, and going back to the world as it was loaded. Before
// anything would throw away unsaved changes (closing, restarting, opening
// another world) it asks whether to save them. It names the window after the document's world.
class CDocumentCommands : public QObject {
    Q_OBJECT

  public:
    CDocumentCommands(CVelmoraDoc& document, const WorldLoader& loadWorld,
                      CSimulationController& controller, CActionRegistry& actions, QWidget& window);

    // Opens `path` as the document, replacing the simulation; reports a file
    // that cannot be used. It asks nothing: the caller has.
    bool OpenDocumentFile(const QString& path);
    // When the simulation has unsaved changes, asks whether to save them
    // (Save, Discard, Cancel) and saves them if so. True when the caller may
    // go on and lose them.
    bool MayDiscardChanges();
    // Starts the document afresh on the world that `load` makes (a new
    // city), untitled, stopped; Restart makes that world again. It asks
    // nothing: the caller has. Shows why when `load` fails, which leaves the
    // simulation as it was.
    bool StartWorld(const WorldLoader& load);
    // The window's title: the world's name, with Qt's mark of unsaved changes.
    QString WindowTitle() const;
    QMenu* RecentMenu() const { return m_recent; }

  signals:
    // The world's name changed.
    void TitleChanged(const QString& title);
    // The document gained or lost unsaved changes.
    void ModifiedChanged(bool modified);
    // Restart made the world again (WorldReplaced came before).
    void Restarted();

  private:
    void CreateActions(CActionRegistry& actions);
    void OnFileNew();
    void OnFileOpen();
    void OnFileImport();
    void OnOpenRecent(const QString& path);
    bool OnFileSave();
    bool OnFileSaveAs();
    bool SaveTo(const QString& path);
    void OnDocumentFileChanged();
    void OnRestart();
    void FillRecentMenu();
    // The file to save to, asked for; empty when the user declined.
    QString AskSaveFileName();
    bool ConfirmReplace(const QString& path);
    void ShowState();

    CVelmoraDoc& m_document;
    // Loads the start-up world again for Restart.
    WorldLoader m_loadWorld;
    CSimulationController& m_controller;
    QWidget& m_window;
    QMenu* m_recent = nullptr;
    bool m_shownModified = false;
};

} // namespace velmora
