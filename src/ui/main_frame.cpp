#include "ui/main_frame.hpp"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include "app_base/about_dialog.hpp"
#include "app_base/menu_resource.hpp"
#include "app_base/modal_runner.hpp"
#include "app_base/recent_file_list.hpp"
#include "app_base/resource_ids.hpp"
#include "app_base/resources.hpp"
#include "app_base/string_table.hpp"
#include "app_base/velmora_doc.hpp"
#include "load/snapshot.hpp"
#include "menu_style.hpp"
#include "ui/inspect_actions.hpp"
#include "ui/pause_watch.hpp"
#include "ui/status_bar.hpp"
#include "ui/time_controls.hpp"
#include "ui/tool_bar_pictures.hpp"

namespace velmora {

namespace {

// The tool bar, left to right; a command of 0 is a separator.
struct ToolButtonResource {
    int command;
    int picture;
};
constexpr ToolButtonResource kToolButtons[] = {
    {ID_PLAY, 0},    {ID_STOP, 1},       {0, 0},           {ID_SHOW_LOG, 2}, {0, 0},
    {ID_ADD_CAR, 3}, {ID_REMOVE_CAR, 4}, {ID_CAR_INFO, 5},
};
constexpr QSize kButtonSize(36, 31);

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

const QString kAllFiles = QStringLiteral("All Files (*)");
const QString kSnapshots = QStringLiteral("Velmora simulations (*.velmora)");
const QString kOpenable = QStringLiteral("Velmora simulations and worlds (*.velmora World.txt)");
const QString kSnapshotSuffix = QStringLiteral("velmora");

} // namespace

CMainFrame::CMainFrame(CVelmoraDoc& document, const WorldLoader& loadWorld)
    : m_document(document), m_loadWorld(loadWorld) {
    CreateView();
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    ConnectCommands();
    m_timeControls = new velmora::CTimeControls(*this, *m_view, *m_statusBar);
    m_timeControls->PauseWatch().SetInspector(
        velmora::InstallInspector(*this, m_document.World(), *m_view));
    connect(m_timeControls->Action(CTimeControls::Restart), &QAction::triggered, this,
            &CMainFrame::OnRestart);
    m_view->OnInitialUpdate();
    UpdateCaption();
}

void CMainFrame::RestoreSettings() {
    const QSettings settings;
    restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray());
    restoreState(settings.value(QStringLiteral("window/state")).toByteArray(), kLayoutVersion);
    if (const QVariant zoom = settings.value(QStringLiteral("view/zoom")); zoom.isValid()) {
        m_view->SetZoom(zoom.toDouble());
    }
}

void CMainFrame::SaveSettings() const {
    QSettings settings;
    settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("window/state"), saveState(kLayoutVersion));
    settings.setValue(QStringLiteral("view/zoom"), m_view->Zoom());
}

// A recording in progress is completed, so closing never leaves a broken
// video behind.
void CMainFrame::closeEvent(QCloseEvent* event) {
    m_timeControls->StopRecording();
    SaveSettings();
    QMainWindow::closeEvent(event);
}

void CMainFrame::CreateView() {
    m_view = new CVelmoraView(m_document.m_simulation, this);
    setCentralWidget(m_view);
    setWindowIcon(LoadIconResource(IDR_MAINFRAME));
    // The bars are fixed, so the frame offers no menu to move or hide them.
    setContextMenuPolicy(Qt::NoContextMenu);
    resize(screen()->availableSize() * 3 / 4);
}

// The menu gives the actions their texts, the accelerator table their keys;
// the string table gives every command its prompt and tip.
void CMainFrame::CreateActions() {
    for (const PopupResource& popup : MainMenu()) {
        for (const MenuItemResource& item : popup.items) {
            if (item.command != 0) {
                CommandAction(item.command)->setText(QString::fromUtf8(item.text));
            }
        }
    }
    for (const AcceleratorResource& accelerator : MainAccelerators()) {
        QAction* action = CommandAction(accelerator.command);
        action->setShortcuts(action->shortcuts() << accelerator.key);
    }
    for (int command : {ID_ADD_CAR, ID_REMOVE_CAR, ID_CAR_INFO}) {
        Action(command)->setCheckable(true);
    }
    for (int bar : {AFX_IDW_TOOLBAR, AFX_IDW_STATUS_BAR}) {
        Action(bar)->setCheckable(true);
        Action(bar)->setChecked(true);
    }
}

QAction* CMainFrame::CommandAction(int command) {
    if (const auto found = m_actions.find(command); found != m_actions.end()) {
        return found->second;
    }
    auto* action = new QAction(this);
    action->setData(command);
    action->setStatusTip(CommandPrompt(command));
    action->setToolTip(CommandTip(command));
    action->setIconVisibleInMenu(false);
    // Added to the frame, so that keys reach commands that have no menu item.
    addAction(action);
    m_actions[command] = action;
    return action;
}

void CMainFrame::CreateMenus() {
    menuBar()->installEventFilter(this);
    // Owned by the menu bar, which outlives its menus' use of it.
    auto* style = new velmora::CMenuStyle;
    style->setParent(menuBar());
    for (const PopupResource& popup : MainMenu()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(popup.title));
        menu->setStyle(style);
        connect(menu, &QMenu::aboutToHide, this, &CMainFrame::ShowIdleMessageSoon);
        for (const MenuItemResource& item : popup.items) {
            if (item.command == 0) {
                menu->addSeparator();
            } else {
                menu->addAction(Action(item.command));
            }
        }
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
    LoadToolImages();
    for (const ToolButtonResource& button : kToolButtons) {
        if (button.command == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = Action(button.command);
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

void CMainFrame::CreateStatusBar() {
    m_statusBar = new CStatusBar(this);
    setStatusBar(m_statusBar);
}

void CMainFrame::ConnectCommands() {
    using ViewCommand = void (CVelmoraView::*)();
    const std::pair<int, ViewCommand> viewCommands[] = {
        {ID_PLAY, &CVelmoraView::OnPlay},
        {ID_STOP, &CVelmoraView::OnStop},
        {ID_SHOW_LOG, &CVelmoraView::OnShowLog},
        {ID_ADD_CAR, &CVelmoraView::OnAddCar},
        {ID_REMOVE_CAR, &CVelmoraView::OnRemoveCar},
        {ID_CAR_INFO, &CVelmoraView::OnCarInfo},
        {ID_FILE_PRINT, &CVelmoraView::OnFilePrint},
    };
    for (const auto& [command, handler] : viewCommands) {
        connect(Action(command), &QAction::triggered, m_view, handler);
    }
    connect(Action(ID_FILE_NEW), &QAction::triggered, this, &CMainFrame::OnFileNew);
    connect(Action(ID_FILE_OPEN), &QAction::triggered, this, &CMainFrame::OnFileOpen);
    connect(Action(ID_FILE_SAVE), &QAction::triggered, this, &CMainFrame::OnFileSave);
    connect(Action(ID_APP_ABOUT), &QAction::triggered, this, &CMainFrame::OnAppAbout);
    connect(Action(AFX_IDW_TOOLBAR), &QAction::toggled, m_toolBar, &QWidget::setVisible);
    connect(Action(AFX_IDW_STATUS_BAR), &QAction::toggled, m_statusBar, &QWidget::setVisible);
    connect(m_view, &CVelmoraView::ToolChecked, this,
            [this](CVelmoraView::ToolMode tool, bool checked) {
                Action(ToolCommand(tool))->setChecked(checked);
            });
    connect(m_view, &CVelmoraView::StatusText, m_statusBar, &CStatusBar::SetMessageText);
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

void CMainFrame::UpdateCaption() {
    setWindowTitle(m_document.Title() + QStringLiteral(" - ") +
                   DocTemplateField(DocField::WindowTitle));
}

// A new document changes nothing in the world: it only forgets the file name.
void CMainFrame::OnFileNew() {
    m_document.OnNewDocument();
    m_view->OnInitialUpdate();
    UpdateCaption();
}

// The world as loaded, stopped, so that a run can be watched again from its
// first step; the document's file name and the view's zoom stay.
void CMainFrame::OnRestart() {
    m_view->OnStop();
    QString error;
    if (!m_document.OnRestart(m_loadWorld, error)) {
        ShowMessage(this, QStringLiteral("Cannot restart.\n%1").arg(error));
    }
}

void CMainFrame::OnFileOpen() {
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({kOpenable, kAllFiles});
    if (RunModal(dialog) == QDialog::Accepted) {
        OpenDocumentFile(dialog.selectedFiles().value(0));
    }
}

bool CMainFrame::OpenDocumentFile(const QString& path) {
    QString error;
    if (!m_document.OnOpenDocument(path, error)) {
        ShowMessage(this, QStringLiteral("Cannot open %1.\n%2").arg(path, error));
        return false;
    }
    CRecentFileList::Add(m_document.PathName());
    m_view->OnInitialUpdate();
    UpdateCaption();
    return true;
}

// Save writes over the document's file only when it is a snapshot; for any
// other file (a world's list file, a file that has been replaced) it asks for
// a name, and it asks again before replacing a file that exists.
void CMainFrame::OnFileSave() {
    const QString path = m_document.CanSaveInPlace() ? m_document.PathName() : AskSaveFileName();
    if (path.isEmpty()) {
        return;
    }
    QString error;
    if (!m_document.OnSaveDocument(path, error)) {
        ShowMessage(this, QStringLiteral("Cannot save %1.\n%2").arg(path, error));
        return;
    }
    CRecentFileList::Add(m_document.PathName());
    UpdateCaption();
}

QString CMainFrame::AskSaveFileName() {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({kSnapshots, kAllFiles});
    dialog.setDefaultSuffix(kSnapshotSuffix);
    // Replacing is confirmed below, in words that say what would be lost.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // "World.velmora" beside an opened "World.txt", "Untitled.velmora" for
    // a new document.
    const QFileInfo current(m_document.PathName());
    const QString name =
        (m_document.PathName().isEmpty() ? m_document.Title() : current.completeBaseName()) +
        QLatin1Char('.') + kSnapshotSuffix;
    dialog.selectFile(m_document.PathName().isEmpty() ? name : current.dir().filePath(name));
    if (RunModal(dialog) != QDialog::Accepted) {
        return {};
    }
    const QString path = dialog.selectedFiles().value(0);
    return !QFileInfo::exists(path) || ConfirmReplace(path) ? path : QString();
}

bool CMainFrame::ConfirmReplace(const QString& path) {
    QFile file(path);
    const bool snapshot =
        file.open(QIODevice::ReadOnly) && velmora::IsSnapshotText(file.readAll().toStdString());
    const QString text = snapshot ? QStringLiteral("%1 already exists.\n"
                                                   "Do you want to replace it?")
                                  : QStringLiteral("%1 already exists and is not a saved "
                                                   "simulation.\nDo you want to replace it?");
    QMessageBox box(QMessageBox::Warning, LoadStringResource(AFX_IDS_APP_TITLE),
                    text.arg(QFileInfo(path).fileName()), QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    return RunModal(box) == QMessageBox::Yes;
}

void CMainFrame::OnAppAbout() {
    CAboutDialog about(this);
    RunModal(about);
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
