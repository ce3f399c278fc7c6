#include "ui/main_frame.hpp"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <set>

#include "app_base/about_dialog.hpp"
#include "app_base/modal_runner.hpp"
#include "app_base/resource_ids.hpp"
#include "app_base/resources.hpp"
#include "app_base/string_table.hpp"
#include "menu_style.hpp"
#include "ui/action_registry.hpp"
#include "ui/car_inspector.hpp"
#include "ui/city_commands.hpp"
#include "ui/city_monitor.hpp"
#include "ui/city_panels.hpp"
#include "ui/document_commands.hpp"
#include "ui/junction_inspector.hpp"
#include "ui/log_language_setting.hpp"
#include "ui/pause_watch.hpp"
#include "ui/recording.hpp"
#include "ui/road_editor.hpp"
#include "ui/selection.hpp"
#include "ui/sim_controller.hpp"
#include "ui/sim_status_panes.hpp"
#include "ui/status_bar.hpp"
#include "ui/time_controls.hpp"
#include "ui/tool_bar_pictures.hpp"
#include "ui/velmora_view.hpp"
#include "ui/world_attribution.hpp"
#include "ui/zoom_commands.hpp"

namespace velmora {

// ---------------------------------------------------------------------------
// The whole window, as tables. Every name is an action, a menu or a widget
// that the frame or a feature registered in the action registry.

// Raised whenever a tool bar or dock is added, so that a saved layout
// without it, which would hide it, is not used.
const int CMainFrame::kLayoutVersion = 4;

namespace {

// A menu: its items name actions, "-" is a separator, and any other name is
// a submenu, declared here or handed back by a feature ("file.recent").
struct MenuSpec {
    const char* name;
    const char* title;
    std::vector<const char*> items;
    // The window's own menus show a tool's mark only while it is checked.
    bool marksOnlyWhenChecked = false;
};

const std::vector<MenuSpec>& Menus() {
    static const std::vector<MenuSpec> menus = {
        {"file",
         "&File",
         {"file.newCity", "file.open", "file.import", "file.recent", "-", "file.save",
          "file.saveAs", "file.saveCityAs", "-", "file.print", "-", "file.quit"}},
        {"command",
         "&Command",
         {"command.play", "command.stop", "-", "command.addCar", "command.removeCar", "-",
          "command.carInfo"},
         true},
        {"log", "Log", {"log.show"}, true},
        {"view", "&View", {"view.toolBar", "view.statusBar"}, true},
        {"simulation",
         "&Simulation",
         {"time.playPause", "time.step", "time.stepBack", "time.runToStep", "simulation.restart",
          "simulation.pauseWhen", "-", "simulation.speed", "-", "record.video", "-",
          "panels.lightPhases", "panels.statistics"}},
        {"simulation.pauseWhen", "Pause &When", {"watch.longWait", "watch.selectedState"}},
        {"simulation.speed",
         "S&peed",
         {"time.speed.0", "time.speed.1", "time.speed.2", "time.speed.3", "time.speed.4",
          "time.speed.5", "time.speed.6", "-", "time.slower", "time.faster"}},
        {"zoom", "&Zoom", {"zoom.in", "zoom.out", "zoom.actual", "zoom.fit"}},
        {"inspect",
         "&Inspect",
         {"inspect.selectCar", "inspect.showInspector", "inspect.goToCar", "-", "inspect.follow",
          "inspect.showRules", "inspect.carNumbers", "inspect.colourByReason", "-",
          "inspect.logLanguage", "inspect.exportLog", "inspect.exportHistory"}},
        {"inspect.logLanguage", "Log &language", {"log.russian", "log.english"}},
        {"edit",
         "&Edit",
         {"edit.undo", "edit.redo", "-", "edit.addJunction", "edit.drawRoad", "edit.moveJunction",
          "edit.delete", "edit.splitRoad"}},
        {"signals", "Si&gnals", {"signals.showInspector", "-", "signals.selected", "signals.all"}},
        {"signals.selected",
         "For the &Selected Junction",
         {"signals.selected.cycle", "signals.selected.fixed", "signals.selected.actuated",
          "signals.selected.maxPressure", "signals.selected.none", "signals.selected.manual"}},
        {"signals.all",
         "For &All Junctions",
         {"signals.all.cycle", "signals.all.fixed", "signals.all.actuated",
          "signals.all.maxPressure", "signals.all.none", "signals.all.manual"}},
        {"help", "&Help", {"help.keyboard", "-", "help.about"}, true},
    };
    return menus;
}

// The menu bar, left to right: File first, the window's own four menus as
// they always were, the features' menus, Help last.
const char* const kMenuBar[] = {"file", "command", "log",     "view",    "simulation",
                                "zoom", "edit",    "inspect", "signals", "help"};

// The window's own tool bar, fixed along the top: six buttons with the
// pictures of bitmap 131, in three groups.
struct ToolButtonSpec {
    const char* action; // nullptr: a separator
    int picture;
};
constexpr ToolButtonSpec kToolButtons[] = {
    {"command.play", 0},      {"command.stop", 1},    {nullptr, 0},
    {"log.show", 2},          {nullptr, 0},           {"command.addCar", 3},
    {"command.removeCar", 4}, {"command.carInfo", 5},
};
constexpr QSize kButtonSize(36, 31);

// The features' tool bars, after it. Items name actions or widgets; "-" is a
// separator.
struct ToolBarSpec {
    const char* name; // kept with the saved layout
    const char* title;
    std::vector<const char*> items;
    // A row of its own, fixed there.
    bool ownRow = false;
    Qt::ToolButtonStyle style = Qt::ToolButtonIconOnly;
};

const std::vector<ToolBarSpec>& ToolBars() {
    static const std::vector<ToolBarSpec> bars = {
        {"timeToolBar",
         "Time and Zoom",
         {"simulation.restart", "time.stepBack", "time.step", "time.speedBox", "time.timeline", "-",
          "zoom.out", "zoom.in", "zoom.actual", "zoom.fit", "-", "record.video"}},
        // Beside the others it would not fit a 1280-pixel window, and its last
        // toggles would hide behind the extension arrow.
        {"inspectToolBar",
         "Inspect",
         {"inspect.selectCar", "inspect.showInspector", "inspect.follow", "inspect.showRules",
          "inspect.carNumbers", "inspect.colourByReason"},
         true,
         Qt::ToolButtonTextOnly},
        {"editToolBar",
         "Edit",
         {"edit.undo", "edit.redo", "-", "edit.addJunction", "edit.drawRoad", "edit.moveJunction",
          "edit.delete", "edit.splitRoad"},
         true,
         Qt::ToolButtonTextOnly},
    };
    return bars;
}

// The docks, all hidden until asked for.
struct DockSpec {
    const char* name;
    Qt::DockWidgetArea area;
};
constexpr DockSpec kDocks[] = {
    {"lightPhasesDock", Qt::BottomDockWidgetArea},
    {"statisticsDock", Qt::BottomDockWidgetArea},
    {"carInspector", Qt::RightDockWidgetArea},
    {"junctionInspector", Qt::RightDockWidgetArea},
};

// The status bar's panes after the message pane, left to right; the lock
// keys' indicators follow them.
constexpr const char* kStatusPanes[] = {"status.attribution", "status.simulation",
                                        "status.mapPoint", "record.mark"};

// ---------------------------------------------------------------------------

const MenuSpec* FindMenu(std::string_view name) {
    const auto& menus = Menus();
    const auto found = std::find_if(menus.begin(), menus.end(),
                                    [name](const MenuSpec& menu) { return menu.name == name; });
    return found != menus.end() ? &*found : nullptr;
}

// The command whose check mark shows that the view's tool is selected.
int ToolCommand(CVelmoraView::ToolMode tool) {
    switch (tool) {
    case CVelmoraView::ToolAddCar:
        return ID_ADD_CAR;
    case CVelmoraView::ToolRemoveCar:
        return ID_REMOVE_CAR;
    case CVelmoraView::ToolCarInfo:
        return ID_CAR_INFO;
    case CVelmoraView::ToolNone:
    case CVelmoraView::ToolSelectCar:
        break;
    }
    return 0;
}

// A command's words for the keyboard page: no mnemonic, no dots.
QString PlainText(const QAction* action) {
    QString text = action->text();
    text.remove(QLatin1Char('&')).remove(QStringLiteral("...")).remove(QStringLiteral("…"));
    return text;
}

} // namespace

// The table of contents: services, the view, the features with their
// actions and widgets, then the window built from the tables above.
CMainFrame::CMainFrame(CVelmoraDoc& document, const WorldLoader& loadWorld)
    : m_document(document), m_controller(new CSimulationController(document.m_simulation, this)),
      m_selection(new CSelection(*m_controller, this)),
      m_monitor(new CCityMonitor(*m_controller, this)), m_actions(new CActionRegistry(*this)) {
    CreateView();
    CreateStatusBar();
    CreateCommands();
    CreateFeatures(loadWorld);
    CreateMenus();
    CreateToolBars();
    CreateDocks();
    CreateStatusPanes();
    ConnectServices();
    m_view->OnInitialUpdate();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::CreateView() {
    m_view = new CVelmoraView(*m_controller, *m_selection, this);
    setCentralWidget(m_view);
    setWindowIcon(LoadIconResource(IDR_MAINFRAME));
    // The bars are fixed, so the frame offers no menu to move or hide them.
    setContextMenuPolicy(Qt::NoContextMenu);
    resize(screen()->availableSize() * 3 / 4);
}

void CMainFrame::CreateStatusBar() {
    m_statusBar = new CStatusBar(this);
    setStatusBar(m_statusBar);
}

// The window's own commands that the view and the frame carry out; their
// numbers give them their prompts and tips from the string table.
void CMainFrame::CreateCommands() {
    using ViewCommand = void (CVelmoraView::*)();
    const std::pair<ActionSpec, ViewCommand> viewCommands[] = {
        {{.name = "command.addCar", .text = "Add car", .checkable = true, .command = ID_ADD_CAR},
         &CVelmoraView::OnAddCar},
        {{.name = "command.removeCar",
          .text = "Remove car",
          .checkable = true,
          .command = ID_REMOVE_CAR},
         &CVelmoraView::OnRemoveCar},
        {{.name = "command.carInfo",
          .text = "View car info",
          .checkable = true,
          .command = ID_CAR_INFO},
         &CVelmoraView::OnCarInfo},
        {{.name = "log.show", .text = "Show log", .command = ID_SHOW_LOG},
         &CVelmoraView::OnShowLog},
        {{.name = "file.print",
          .text = "&Print...",
          .keys = {QKeySequence(Qt::CTRL | Qt::Key_P)},
          .command = ID_FILE_PRINT},
         &CVelmoraView::OnFilePrint},
    };
    for (const auto& [spec, handler] : viewCommands) {
        connect(m_actions->Add(spec), &QAction::triggered, m_view, handler);
    }
    for (const ActionSpec& bar : {
             ActionSpec{.name = "view.toolBar",
            .text = "&Toolbar",
            .checkable = true,
            .command = AFX_IDW_TOOLBAR},
             ActionSpec{.name = "view.statusBar",
             .text = "&Status Bar",
             .checkable = true,
             .command = AFX_IDW_STATUS_BAR},
         }) {
        m_actions->Add(bar)->setChecked(true);
    }
    connect(Action(AFX_IDW_STATUS_BAR), &QAction::toggled, m_statusBar, &QWidget::setVisible);
    connect(m_actions->Add(
                {.name = "help.about", .text = "&About Velmora...", .command = ID_APP_ABOUT}),
            &QAction::triggered, this, &CMainFrame::OnAppAbout);
    connect(m_actions->Add({.name = "help.keyboard",
                            .text = "&Keyboard Shortcuts",
                            .keys = {QKeySequence(Qt::Key_F1)},
                            .prompt = "List every key of the window and what it does"}),
            &QAction::triggered, this, &CMainFrame::OnKeyboardShortcuts);
}

// Each feature registers its actions and hands back its widgets; none
// builds another, and they meet only in the services.
void CMainFrame::CreateFeatures(const WorldLoader& loadWorld) {
    m_documentCommands =
        new CDocumentCommands(m_document, loadWorld, *m_controller, *m_actions, *this);
    m_timeControls = new CTimeControls(*m_controller, *m_actions, *this);
    new CZoomCommands(*m_view, *m_actions);
    m_recording = new CRecording(*m_view->viewport(), *m_actions, *this);
    m_pauseWatch =
        new CPauseWatch(*m_controller, *m_monitor, *m_selection, *m_view, *m_statusBar, *m_actions);
    m_panels = new CCityPanels(*m_controller, *m_monitor, *m_actions, *this);
    m_inspector = new CCarInspector(*m_controller, *m_selection, *m_view, *m_actions, *this);
    m_panes = new CSimStatusPanes(*m_controller, *m_view, *m_actions, *this);
    m_editor = new CRoadEditor(*m_controller, *m_view, *m_actions);
    m_junctionInspector = new CJunctionInspector(*m_controller, *m_selection, m_editor->UndoStack(),
                                                 *m_actions, *this);
    m_cities = new CCityCommands(*m_documentCommands, *m_controller, *m_editor, *m_actions, *this);
}

void CMainFrame::CreateMenus() {
    menuBar()->installEventFilter(this);
    for (const char* name : kMenuBar) {
        menuBar()->addMenu(CreateMenu(name));
    }
}

QMenu* CMainFrame::CreateMenu(std::string_view name) {
    const MenuSpec* spec = FindMenu(name);
    QMenu* menu =
        spec != nullptr ? new QMenu(QString::fromUtf8(spec->title), this) : m_actions->Menu(name);
    connect(menu, &QMenu::aboutToHide, this, &CMainFrame::ShowIdleMessageSoon);
    if (spec == nullptr) {
        return menu;
    }
    if (spec->marksOnlyWhenChecked) {
        // Owned by the menu, which outlives its own use of it.
        auto* style = new CMenuStyle;
        style->setParent(menu);
        menu->setStyle(style);
    }
    for (const char* item : spec->items) {
        if (std::string_view(item) == "-") {
            menu->addSeparator();
        } else if (m_actions->HasAction(item)) {
            menu->addAction(m_actions->Action(item));
        } else {
            menu->addMenu(CreateMenu(item));
        }
    }
    return menu;
}

void CMainFrame::CreateToolBars() {
    CreateToolBar();
    for (const ToolBarSpec& spec : ToolBars()) {
        auto* bar = new QToolBar(QString::fromUtf8(spec.title), this);
        bar->setObjectName(QString::fromUtf8(spec.name));
        bar->setToolButtonStyle(spec.style);
        for (const char* item : spec.items) {
            if (std::string_view(item) == "-") {
                bar->addSeparator();
            } else if (m_actions->HasAction(item)) {
                bar->addAction(m_actions->Action(item));
            } else {
                bar->addWidget(m_actions->Widget(item));
            }
        }
        if (spec.ownRow) {
            bar->setMovable(false);
            bar->setFloatable(false);
            addToolBarBreak(Qt::TopToolBarArea);
        }
        addToolBar(Qt::TopToolBarArea, bar);
    }
}

void CMainFrame::CreateToolBar() {
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(kToolPictureWidth, kToolPictureHeight));
    // The pictures' background is the button face colour; a bar of that same
    // flat colour lets them blend in where the style would paint a gradient.
    m_toolBar->setStyleSheet(QStringLiteral("QToolBar { background: palette(button); border: none;"
                                            " border-bottom: 1px solid palette(mid); }"));
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    connect(Action(AFX_IDW_TOOLBAR), &QAction::toggled, m_toolBar, &QWidget::setVisible);
    LoadToolImages();
    for (const ToolButtonSpec& button : kToolButtons) {
        if (button.action == nullptr) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = Action(button.action);
        action->setIcon(ButtonIcon(button.picture));
        m_toolBar->addAction(action);
        QWidget* widget = m_toolBar->widgetForAction(action);
        widget->setFixedSize(kButtonSize);
        widget->installEventFilter(this);
    }
}

// Three recoloured copies of one bitmap: the pictures on the button face, on
// the highlight colour under the pointer, and as disabled silhouettes. The
// colours are read once, here.
void CMainFrame::LoadToolImages() {
    const QImage bitmap = LoadBitmapResource(IDB_TOOLBAR);
    if (bitmap.isNull()) {
        qWarning("Velmora: tool bar bitmap %d is missing; the buttons have no pictures.",
                 IDB_TOOLBAR);
        return;
    }
    const ButtonColours colours = ButtonColours::FromPalette(palette());
    m_toolImages = SplitToolPictures(RecolourToolBitmap(bitmap, ButtonPicture::Normal, colours));
    m_hotToolImages = SplitToolPictures(RecolourToolBitmap(bitmap, ButtonPicture::Hot, colours));
    m_disabledToolImages =
        SplitToolPictures(RecolourToolBitmap(bitmap, ButtonPicture::Disabled, colours));
}

QIcon CMainFrame::ButtonIcon(int picture) const {
    QIcon icon;
    if (picture < m_toolImages.size()) {
        icon.addPixmap(m_toolImages[picture], QIcon::Normal);
        icon.addPixmap(m_hotToolImages[picture], QIcon::Active);
        icon.addPixmap(m_disabledToolImages[picture], QIcon::Disabled);
    }
    return icon;
}

void CMainFrame::CreateDocks() {
    for (const DockSpec& spec : kDocks) {
        QDockWidget* dock = m_actions->Dock(spec.name);
        addDockWidget(spec.area, dock);
        dock->hide();
    }
}

// Sunken panes like the lock keys', in front of them.
void CMainFrame::CreateStatusPanes() {
    int index = 0;
    for (const char* name : kStatusPanes) {
        auto* pane = qobject_cast<QLabel*>(m_actions->Widget(name));
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        pane->setContentsMargins(4, 0, 4, 0);
        m_statusBar->insertPermanentWidget(index++, pane);
    }
}

// What the services say reaches what shows it.
void CMainFrame::ConnectServices() {
    connect(m_controller, &CSimulationController::RunningChanged, m_actions,
            &CActionRegistry::UpdateEnabled);
    // After a tick, a step or a move in time, since Step Back depends on the
    // step shown.
    connect(m_controller, &CSimulationController::WorldChanged, m_actions,
            &CActionRegistry::UpdateEnabled);
    connect(m_selection, &CSelection::Changed, m_actions, &CActionRegistry::UpdateEnabled);
    m_view->AddOverlay(m_inspector);
    m_view->AddOverlay(m_editor);
    m_view->AddOverlay(m_junctionInspector);
    connect(m_editor, &CRoadEditor::Notice, m_statusBar, &CStatusBar::ShowNotice);
    // What a notice said was about the city it was shown with.
    connect(m_controller, &CSimulationController::WorldReplaced, m_statusBar,
            &CStatusBar::ClearNotice);
    connect(m_documentCommands, &CDocumentCommands::Restarted, m_editor, &CRoadEditor::OnRestarted);
    connect(m_cities, &CCityCommands::Notice, m_statusBar, &CStatusBar::ShowNotice);
    connect(m_view, &CVelmoraView::ToolChecked, this,
            [this](CVelmoraView::ToolMode tool, bool checked) {
                Action(ToolCommand(tool))->setChecked(checked);
            });
    connect(m_view, &CVelmoraView::StatusText, m_statusBar, &CStatusBar::SetMessageText);
    connect(m_view, &CVelmoraView::Notice, m_statusBar, &CStatusBar::ShowNotice);
    connect(m_documentCommands, &CDocumentCommands::TitleChanged, this, &QWidget::setWindowTitle);
    connect(m_documentCommands, &CDocumentCommands::ModifiedChanged, this,
            &QWidget::setWindowModified);
    setWindowTitle(m_documentCommands->WindowTitle());
}

QAction* CMainFrame::Action(int command) const {
    return m_actions->Command(command);
}

QAction* CMainFrame::Action(std::string_view name) const {
    return m_actions->Action(name);
}

bool CMainFrame::OpenDocumentFile(const QString& path) {
    return m_documentCommands->OpenDocumentFile(path);
}

void CMainFrame::RestoreSettings() {
    const QSettings settings;
    restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray());
    restoreState(settings.value(QStringLiteral("window/state")).toByteArray(), kLayoutVersion);
    if (const QVariant zoom = settings.value(QStringLiteral("view/zoom")); zoom.isValid()) {
        m_view->SetZoom(zoom.toDouble());
    }
    m_inspector->SetLanguage(
        LogLanguageNamed(settings.value(QStringLiteral("log/language")).toString())
            .value_or(LogLanguageFor(QLocale::system())));
}

void CMainFrame::SaveSettings() const {
    QSettings settings;
    settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("window/state"), saveState(kLayoutVersion));
    settings.setValue(QStringLiteral("view/zoom"), m_view->Zoom());
    settings.setValue(QStringLiteral("log/language"), LogLanguageName(m_inspector->Language()));
}

// Unsaved changes are offered to be saved first; a recording in progress is
// completed, so closing never leaves a broken video behind.
void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!m_documentCommands->MayDiscardChanges()) {
        event->ignore();
        return;
    }
    m_recording->Stop();
    SaveSettings();
    QMainWindow::closeEvent(event);
}

// By menu in the menu bar's order, submenus within their menu; then the
// keys that no menu shows.
std::vector<ShortcutSection> CMainFrame::ShortcutSections() const {
    std::vector<ShortcutSection> sections;
    std::set<const QAction*> listed;
    const auto row = [](const QAction* action) {
        return ShortcutSection::Row{
            PlainText(action),
            QKeySequence::listToString(action->shortcuts(), QKeySequence::NativeText)
                .replace(QStringLiteral("; "), QStringLiteral(" or ")),
            action->statusTip()};
    };
    const std::function<void(const MenuSpec&, ShortcutSection&)> collect =
        [&](const MenuSpec& menu, ShortcutSection& section) {
            for (const char* item : menu.items) {
                if (const MenuSpec* submenu = FindMenu(item)) {
                    collect(*submenu, section);
                } else if (m_actions->HasAction(item)) {
                    const QAction* action = m_actions->Action(item);
                    if (!action->shortcuts().isEmpty() && listed.insert(action).second) {
                        section.rows.push_back(row(action));
                    }
                }
            }
        };
    for (const char* name : kMenuBar) {
        const MenuSpec& menu = *FindMenu(name);
        ShortcutSection section{QString::fromUtf8(menu.title).remove(QLatin1Char('&')), {}};
        collect(menu, section);
        if (!section.rows.empty()) {
            sections.push_back(std::move(section));
        }
    }
    ShortcutSection others{tr("Other keys"), {}};
    for (const auto& [name, action] : m_actions->Actions()) {
        if (!action->shortcuts().isEmpty() && !listed.count(action)) {
            others.rows.push_back(row(action));
        }
    }
    if (!others.rows.empty()) {
        sections.push_back(std::move(others));
    }
    return sections;
}

void CMainFrame::OnKeyboardShortcuts() {
    CShortcutsDialog dialog(ShortcutSections(), this);
    RunModal(dialog);
}

void CMainFrame::OnAppAbout() {
    CAboutDialog about(this, WorldAttribution(m_controller->World()));
    RunModal(about);
}

// A highlighted menu item shows its prompt, an empty one included; once no
// menu is open, an empty prompt means the idle text.
bool CMainFrame::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        const QString prompt = static_cast<QStatusTipEvent*>(event)->tip();
        const bool idle = prompt.isEmpty() && !QApplication::activePopupWidget();
        m_statusBar->SetMessageText(idle ? LoadStringResource(AFX_IDS_IDLEMESSAGE) : prompt);
        return true;
    }
    return QMainWindow::event(event);
}

// Tool bar buttons show no prompt in the status bar, and a tip only where the
// command's string has one. A menu title under the pointer, with no menu open,
// leaves the message pane alone too.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == menuBar() && event->type() == QEvent::StatusTip) {
        return menuBar()->activeAction() != nullptr && !QApplication::activePopupWidget();
    }
    if (const auto* button = qobject_cast<QToolButton*>(watched)) {
        if (event->type() == QEvent::StatusTip) {
            return true;
        }
        if (event->type() == QEvent::ToolTip &&
            CommandTip(button->defaultAction()->data().toInt()).isEmpty()) {
            QToolTip::hideText();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Once the menus are closed the message pane goes back to its idle text; the
// check waits for the event loop because moving from one menu to the next
// hides the first before the second opens.
void CMainFrame::ShowIdleMessageSoon() {
    QTimer::singleShot(0, this, [this] {
        if (!QApplication::activePopupWidget()) {
            m_statusBar->SetMessageText(LoadStringResource(AFX_IDS_IDLEMESSAGE));
        }
    });
}

} // namespace velmora
