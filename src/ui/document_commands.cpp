#include "ui/document_commands.hpp"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>

#include "app_base/file_folder.hpp"
#include "app_base/modal_runner.hpp"
#include "app_base/recent_file_list.hpp"
#include "app_base/resource_ids.hpp"
#include "app_base/string_table.hpp"
#include "load/snapshot.hpp"
#include "paint/city_save.hpp"
#include "ui/action_registry.hpp"
#include "ui/import_dialog.hpp"
#include "ui/sim_controller.hpp"

namespace velmora {

namespace {

const QString kAllFiles = QStringLiteral("All Files (*)");
const QString kSnapshots = QStringLiteral("Velmora simulations (*.velmora)");
const QString kOpenable = QStringLiteral("Velmora simulations and worlds (*.velmora World.txt)");
const QString kSnapshotSuffix = QStringLiteral("velmora");

// What would be lost, in words: "It has run 230 steps and had 2 cars added or
// removed since it was last loaded or saved."
QString ChangesSinceSaved(const CVelmoraDoc& document) {
    const QLocale locale;
    QStringList parts;
    if (const int64_t steps = document.StepsSinceSaved(); steps > 0) {
        parts << (steps == 1 ? QStringLiteral("run 1 step")
                             : QStringLiteral("run %1 steps")
                                   .arg(locale.toString(static_cast<qlonglong>(steps))));
    }
    if (const int cars = document.CarChangesSinceSaved(); cars > 0) {
        parts << (cars == 1 ? QStringLiteral("had 1 car added or removed")
                            : QStringLiteral("had %1 cars added or removed").arg(cars));
    }
    if (const int edits = document.RoadEditsSinceSaved(); edits > 0) {
        parts << (edits == 1 ? QStringLiteral("had 1 edit of its roads")
                             : QStringLiteral("had %1 edits of its roads").arg(edits));
    }
    const QString last = parts.takeLast();
    return QStringLiteral("It has %1 since it was last loaded or saved.")
        .arg(parts.isEmpty() ? last
                             : parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last);
}

} // namespace

CDocumentCommands::CDocumentCommands(CVelmoraDoc& document, const WorldLoader& loadWorld,
                                     CSimulationController& controller, CActionRegistry& actions,
                                     QWidget& window)
    : QObject(&window), m_document(document), m_loadWorld(loadWorld), m_controller(controller),
      m_window(window) {
    CreateActions(actions);
    m_recent = new QMenu(tr("Open &Recent"), &window);
    connect(m_recent, &QMenu::aboutToShow, this, &CDocumentCommands::FillRecentMenu);
    actions.AddMenu("file.recent", m_recent);
    FillRecentMenu();
    // Every change to the simulation may be its first since it was saved;
    // steps are shown at screen rate.
    connect(&controller, &CSimulationController::WorldChanged, this, &CDocumentCommands::ShowState);
    connect(&controller, &CSimulationController::RoadsEdited, this,
            [this] { m_document.OnRoadsEdited(); });
}

void CDocumentCommands::CreateActions(CActionRegistry& actions) {
    const std::pair<ActionSpec, std::function<void()>> commands[] = {
        {{.name = "file.new",
          .text = "&New",
          .keys = {QKeySequence(Qt::CTRL | Qt::Key_N)},
          .command = ID_FILE_NEW},
         [this] { OnFileNew(); }},
        {{.name = "file.open",
          .text = "&Open...",
          .keys = {QKeySequence(Qt::CTRL | Qt::Key_O)},
          .command = ID_FILE_OPEN},
         [this] { OnFileOpen(); }},
        {{.name = "file.import",
          .text = "&Import OpenStreetMap...",
          .prompt = "Make a city of the streets in an OpenStreetMap file and open it"},
         [this] { OnFileImport(); }},
        {{.name = "file.save",
          .text = "&Save",
          .keys = {QKeySequence(Qt::CTRL | Qt::Key_S)},
          .command = ID_FILE_SAVE},
         [this] { OnFileSave(); }},
        // No key: Ctrl+Shift+S, the usual one, has long been Select car's.
        {{.name = "file.saveAs", .text = "Save &As...", .command = ID_FILE_SAVE_AS},
         [this] { OnFileSaveAs(); }},
        {{.name = "file.quit",
          .text = "&Quit",
          .keys = {QKeySequence(Qt::CTRL | Qt::Key_Q)},
          .command = ID_APP_EXIT},
         [this] { m_window.close(); }},
        {{.name = "simulation.restart",
          .text = "R&estart",
          .keys = {QKeySequence(Qt::CTRL | Qt::Key_Home)},
          .prompt = "Go back to the world as it was loaded, with the same cars and seed",
          .icon = [] { return QApplication::style()->standardIcon(QStyle::SP_MediaSkipBackward); }},
         [this] { OnRestart(); }},
    };
    for (const auto& [spec, handler] : commands) {
        connect(actions.Add(spec), &QAction::triggered, this, handler);
    }
}

QString CDocumentCommands::WindowTitle() const {
    return m_document.Title() + QStringLiteral("[*] - ") + DocTemplateField(DocField::WindowTitle);
}

void CDocumentCommands::ShowState() {
    if (m_document.IsModified() != m_shownModified) {
        m_shownModified = m_document.IsModified();
        emit ModifiedChanged(m_shownModified);
    }
}

bool CDocumentCommands::MayDiscardChanges() {
    if (!m_document.IsModified()) {
        return true;
    }
    QMessageBox box(
        QMessageBox::Question, LoadStringResource(AFX_IDS_APP_TITLE),
        QStringLiteral("Do you want to save the simulation of “%1”?").arg(m_document.Title()),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, &m_window);
    box.setInformativeText(ChangesSinceSaved(m_document) +
                           QStringLiteral(" If you do not save it, that is lost."));
    box.setDefaultButton(QMessageBox::Save);
    switch (RunModal(box)) {
    case QMessageBox::Save:
        return OnFileSave();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

// A new document changes nothing in the world: it only forgets the file name.
void CDocumentCommands::OnFileNew() {
    m_document.OnNewDocument();
    emit TitleChanged(WindowTitle());
}

void CDocumentCommands::OnFileOpen() {
    QFileDialog dialog(&m_window);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({kOpenable, kAllFiles});
    dialog.setDirectory(LastFolder());
    if (RunModal(dialog) == QDialog::Accepted && MayDiscardChanges()) {
        OpenDocumentFile(dialog.selectedFiles().value(0));
    }
}

// The dialog writes the imported world; once the user opens it, it becomes the
// document like any world opened by its list file.
void CDocumentCommands::OnFileImport() {
    CImportDialog dialog(&m_window);
    if (RunModal(dialog) == QDialog::Accepted && MayDiscardChanges()) {
        OpenDocumentFile(QDir(dialog.ImportedFolder()).filePath(QStringLiteral("World.txt")));
    }
}

void CDocumentCommands::OnOpenRecent(const QString& path) {
    if (MayDiscardChanges()) {
        OpenDocumentFile(path);
    }
}

bool CDocumentCommands::OpenDocumentFile(const QString& path) {
    QString error;
    if (!m_document.OnOpenDocument(path, error)) {
        ShowMessage(&m_window, QStringLiteral("Cannot open %1.\n%2").arg(path, error));
        return false;
    }
    OnDocumentFileChanged();
    return true;
}

// The document took another file's name, opened or saved: the recent files,
// the folder last used and the title follow.
void CDocumentCommands::OnDocumentFileChanged() {
    CRecentFileList::Add(m_document.PathName());
    FillRecentMenu();
    RememberFolder(m_document.PathName());
    emit TitleChanged(WindowTitle());
    ShowState();
}

// Save writes over the document's file only when it is a snapshot; for any
// other file (a world's list file, a file that has been replaced) it asks for
// a name, as Save As always does.
bool CDocumentCommands::OnFileSave() {
    return m_document.CanSaveInPlace() ? SaveTo(m_document.PathName()) : OnFileSaveAs();
}

bool CDocumentCommands::OnFileSaveAs() {
    const QString path = AskSaveFileName();
    return !path.isEmpty() && SaveTo(path);
}

bool CDocumentCommands::SaveTo(const QString& path) {
    // What is written is a whole step, the one the run stands at.
    m_controller.Settle();
    // A city whose roads are not those it was loaded with takes them along,
    // saved beside the snapshot: its own folder's would not fit its cars.
    const SnapshotMaker withCity =
        m_controller.RoadsAsLoaded() ? SnapshotMaker() : SnapshotMaker(paint::SnapshotWithCity);
    QString error;
    if (!m_document.OnSaveDocument(path, error, withCity)) {
        ShowMessage(&m_window, QStringLiteral("Cannot save %1.\n%2").arg(path, error));
        return false;
    }
    OnDocumentFileChanged();
    return true;
}

// Offers "<world's name>.velmora" in the folder last used.
QString CDocumentCommands::AskSaveFileName() {
    QFileDialog dialog(&m_window);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({kSnapshots, kAllFiles});
    dialog.setDefaultSuffix(kSnapshotSuffix);
    // Replacing is confirmed below, in words that say what would be lost.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDirectory(LastFolder());
    dialog.selectFile(
        QDir(LastFolder()).filePath(m_document.Title() + QLatin1Char('.') + kSnapshotSuffix));
    if (RunModal(dialog) != QDialog::Accepted) {
        return {};
    }
    const QString path = dialog.selectedFiles().value(0);
    return !QFileInfo::exists(path) || ConfirmReplace(path) ? path : QString();
}

bool CDocumentCommands::ConfirmReplace(const QString& path) {
    QFile file(path);
    const bool snapshot =
        file.open(QIODevice::ReadOnly) && velmora::IsSnapshotText(file.readAll().toStdString());
    const QString text = snapshot ? QStringLiteral("%1 already exists.\n"
                                                   "Do you want to replace it?")
                                  : QStringLiteral("%1 already exists and is not a saved "
                                                   "simulation.\nDo you want to replace it?");
    QMessageBox box(QMessageBox::Warning, LoadStringResource(AFX_IDS_APP_TITLE),
                    text.arg(QFileInfo(path).fileName()), QMessageBox::Yes | QMessageBox::No,
                    &m_window);
    box.setDefaultButton(QMessageBox::No);
    return RunModal(box) == QMessageBox::Yes;
}

bool CDocumentCommands::StartWorld(const WorldLoader& load) {
    m_controller.Stop();
    try {
        m_document.OnLoad(load);
    } catch (const std::exception& failure) {
        ShowMessage(
            &m_window,
            QStringLiteral("Cannot start the city.\n%1").arg(QString::fromUtf8(failure.what())));
        return false;
    }
    m_loadWorld = load;
    m_document.OnNewDocument();
    emit TitleChanged(WindowTitle());
    ShowState();
    return true;
}

// The world as loaded, stopped, so that a run can be watched again from its
// first step, with the roads as edited; the document's file name and the
// view's zoom stay.
void CDocumentCommands::OnRestart() {
    if (!MayDiscardChanges()) {
        return;
    }
    m_controller.Stop();
    std::unique_ptr<edit::CRoadEditCommand> edits = m_controller.EditsSinceLoad();
    const std::vector<Junction> loaded = m_controller.RoadsLoaded();
    const auto edit = [&] {
        // The file may have been saved over since, with the edits in it.
        if (edits && edit::SameRoads(m_controller.World().m_junctions, loaded)) {
            m_controller.Edit(std::move(edits));
        }
    };
    QString error;
    if (m_document.OnRestart(m_loadWorld, error, edit)) {
        emit Restarted();
    } else {
        ShowMessage(&m_window, QStringLiteral("Cannot restart.\n%1").arg(error));
    }
    ShowState();
}

// The menu lists the files of the recent-file list, newest first, each with
// the prompt of the framework's recent-file commands.
void CDocumentCommands::FillRecentMenu() {
    m_recent->clear();
    const QStringList files = CRecentFileList::Files();
    for (int i = 0; i < files.size(); ++i) {
        const QString& path = files[i];
        QAction* item = m_recent->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        item->setStatusTip(CommandPrompt(ID_FILE_MRU_FILE1 + i) + QStringLiteral(": ") + path);
        connect(item, &QAction::triggered, this, [this, path] { OnOpenRecent(path); });
    }
    m_recent->menuAction()->setEnabled(!files.isEmpty());
}

} // namespace velmora
