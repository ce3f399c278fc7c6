#pragma once

#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <string_view>
#include <vector>

#include "app_base/velmora_doc.hpp"
#include "ui/shortcuts_dialog.hpp"

class QToolBar;

namespace velmora {

class CActionRegistry;
class CCarInspector;
class CCityCommands;
class CCityMonitor;
class CCityPanels;
class CDocumentCommands;
class CJunctionInspector;
class CPauseWatch;
class CRecording;
class CRoadEditor;
class CSelection;
class CSimStatusPanes;
class CSimulationController;
class CStatusBar;
class CTimeControls;
class CVelmoraView;

// The program's main window, assembled in one place (main_frame.cpp): the
// shared services (the simulation controller, the selection, the city
// monitor), the map view, the features that make their actions and widgets,
// and the tables that put those into menus, tool bars, docks and status bar
// panes. Every command is one action, shared by its menu item, its button
// and its keys.
class CMainFrame : public QMainWindow {
    Q_OBJECT
  public:
    // Shows `document`, whose simulation has been started; `loadWorld`
    // starts it again for Restart.
    CMainFrame(CVelmoraDoc& document, const WorldLoader& loadWorld);
    ~CMainFrame() override;

    // The version of the saved bars and docks: raised whenever one is added,
    // so that a layout saved without it, which would hide it, is not used.
    static const int kLayoutVersion;

    // Services.
    CSimulationController& Controller() const { return *m_controller; }
    CSelection& Selection() const { return *m_selection; }
    CCityMonitor& Monitor() const { return *m_monitor; }
    CActionRegistry& Actions() const { return *m_actions; }
    CVelmoraView& View() const { return *m_view; }
    // Features.
    CDocumentCommands& DocumentCommands() const { return *m_documentCommands; }
    CTimeControls& TimeControls() const { return *m_timeControls; }
    CRecording& Recording() const { return *m_recording; }
    CPauseWatch& PauseWatch() const { return *m_pauseWatch; }
    CCityPanels& Panels() const { return *m_panels; }
    CCarInspector& Inspector() const { return *m_inspector; }
    CSimStatusPanes& Panes() const { return *m_panes; }
    CRoadEditor& Editor() const { return *m_editor; }
    CCityCommands& Cities() const { return *m_cities; }
    CJunctionInspector& JunctionInspector() const { return *m_junctionInspector; }

    // The action of a numbered command, and any action by its name.
    QAction* Action(int command) const;
    QAction* Action(std::string_view name) const;
    // Opens `path` as the document; reports a file that cannot be read.
    bool OpenDocumentFile(const QString& path);
    // The window's place and size, its bars and docks, and the zoom, kept
    // in the user's settings between runs.
    void RestoreSettings();
    void SaveSettings() const;
    // The keyboard page's content: every action with a key, by menu.
    std::vector<ShortcutSection> ShortcutSections() const;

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
    void CreateStatusBar();
    void CreateCommands();
    void CreateFeatures(const WorldLoader& loadWorld);
    void CreateMenus();
    QMenu* CreateMenu(std::string_view name);
    void CreateToolBars();
    void CreateToolBar();
    void LoadToolImages();
    QIcon ButtonIcon(int picture) const;
    void CreateDocks();
    void CreateStatusPanes();
    void ConnectServices();
    void OnAppAbout();
    void OnKeyboardShortcuts();
    void ShowIdleMessageSoon();

    CVelmoraDoc& m_document;
    CSimulationController* m_controller;
    CSelection* m_selection;
    CCityMonitor* m_monitor;
    CActionRegistry* m_actions;
    CVelmoraView* m_view = nullptr;
    CDocumentCommands* m_documentCommands = nullptr;
    CTimeControls* m_timeControls = nullptr;
    CRecording* m_recording = nullptr;
    CPauseWatch* m_pauseWatch = nullptr;
    CCityPanels* m_panels = nullptr;
    CCarInspector* m_inspector = nullptr;
    CSimStatusPanes* m_panes = nullptr;
    CRoadEditor* m_editor = nullptr;
    CCityCommands* m_cities = nullptr;
    CJunctionInspector* m_junctionInspector = nullptr;
};

} // namespace velmora
