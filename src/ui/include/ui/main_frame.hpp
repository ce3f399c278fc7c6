#pragma once

#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <map>

#include "app_base/velmora_doc.hpp"
#include "ui/velmora_view.hpp"

class QToolBar;

namespace velmora {

class CStatusBar;
class CTimeControls;

// The program's main window: the map view, the menu bar, a fixed tool bar of
// six buttons along the top and the status bar along the bottom. Every command
// is one action, shared by its menu item, its button and its keys.
class CMainFrame : public QMainWindow {
    Q_OBJECT
  public:
    // Shows `document`, whose simulation has been started; `loadWorld`
    // starts it again for Restart.
    CMainFrame(CVelmoraDoc& document, const WorldLoader& loadWorld);

    CVelmoraView& View() const { return *m_view; }
    QAction* Action(int command) const { return m_actions.at(command); }
    // Opens `path` as the document; reports a file that cannot be read.
    bool OpenDocumentFile(const QString& path);
    velmora::CTimeControls& TimeControls() const { return *m_timeControls; }
    // The window's place and size, its bars and docks, and the zoom, kept
    // in the user's settings between runs.
    void RestoreSettings();
    void SaveSettings() const;
    // The version of the saved bars and docks: raised whenever one is added,
    // so that a layout saved without it, which would hide it, is not used.
    static constexpr int kLayoutVersion = 1;

    CStatusBar* m_statusBar = nullptr;
    QToolBar* m_toolBar = nullptr;
    QList<QPixmap> m_toolImages;
    QList<QPixmap> m_hotToolImages;
    QList<QPixmap> m_disabledToolImages;

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateView();
    void CreateActions();
    void ConnectCommands();
    void CreateMenus();
    void CreateToolBar();
    void LoadToolImages();
    void CreateStatusBar();
    void UpdateCaption();

    QAction* CommandAction(int command);
    QIcon ButtonIcon(int picture) const;
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    // The file to save to, asked for; empty when the user declined.
    QString AskSaveFileName();
    bool ConfirmReplace(const QString& path);
    void OnAppAbout();
    void OnRestart();
    void ShowIdleMessageSoon();

    CVelmoraDoc& m_document;
    // Loads the start-up world again for Restart.
    WorldLoader m_loadWorld;
    CVelmoraView* m_view = nullptr;
    std::map<int, QAction*> m_actions;
    CTimeControls* m_timeControls = nullptr;
};

} // namespace velmora
