/*
 * Runs the main window as a user would, with keys, menus and dialogs, and checks files, title,
 * settings and world afterwards. Modal dialogs are answered by m_script: an answer has to be
 * queued with Expect before the command that opens the dialog, answers are used in the order
 * queued, and cleanup fails a test that leaves one over or meets a dialog it did not expect. Plain
 * error messages need no answer and are collected in Messages. The settings are cleared before
 * each test, but m_dir lives as long as the test object, so files of earlier tests are still in
 * it. Worlds are compared by their snapshot text, byte for byte where a saved file is concerned.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "app_base/recent_file_list.hpp"
#include "app_base/resource_ids.hpp"
#include "app_base/velmora_doc.hpp"
#include "full_disk.hpp"
#include "load/snapshot.hpp"
#include "load/world_loader.hpp"
#include "modal_script.hpp"
#include "sim/grid_city.hpp"
#include "test_city.hpp"
#include "test_program.hpp"
#include "test_world.hpp"
#include "ui/action_registry.hpp"
#include "ui/car_inspector.hpp"
#include "ui/document_commands.hpp"
#include "ui/import_dialog.hpp"
#include "ui/log_language_setting.hpp"
#include "ui/main_frame.hpp"
#include "ui/shortcuts_dialog.hpp"
#include "ui/status_bar.hpp"
#include "ui/time_controls.hpp"
#include "velmora/version.hpp"

namespace velmora {

namespace {

// A separator becomes "-", so one list comparison covers the order, the wording and the grouping
// of a menu.
QStringList MenuTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

// A file dialog answer that chooses `path`.
ModalScript::Answer ChooseFile(const QString& path) {
    // The path is captured by value, because the answer runs later, when the dialog opens. The
    // cast to a reference throws if that dialog is not a file dialog, so a wrong dialog cannot
    // pass unnoticed.
    return [path](QDialog& dialog) {
        dynamic_cast<QFileDialog&>(dialog).selectFile(path);
        return int(QDialog::Accepted);
    };
}

// A file that cannot be opened gives "unreadable" and not an empty array, so that a missing file
// is not taken for an empty one.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
}

// Replaces the content of a file that exists. A failing QVERIFY marks the test as failed but
// returns only from this helper, and the caller runs on.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The text that a save writes, so it can be compared directly with ReadAll of the saved file.
QByteArray SnapshotOf(const CWorld& world) {
    return QByteArray::fromStdString(velmora::SnapshotText(world));
}

// The snapshot without the cars' drawn positions, which painting changes.
QByteArray SimulationOf(const CWorld& world) {
    // Written out again without the indentation of a snapshot file, so the result is fit to
    // compare with another SimulationOf but not with a file's bytes.
    nlohmann::json root = nlohmann::json::parse(velmora::SnapshotText(world));
    for (nlohmann::json& car : root["cars"]) {
        car.erase("drawX");
        car.erase("drawY");
    }
    return QByteArray::fromStdString(root.dump());
}

// A message box answer.
ModalScript::Answer Answer(QMessageBox::StandardButton button, QString* text = nullptr) {
    // The box's text is written through the pointer when the box opens, so the string has to live
    // until the command has returned.
    return [button, text](QDialog& dialog) {
        if (text != nullptr) {
            *text = dynamic_cast<QMessageBox&>(dialog).text();
        }
        return int(button);
    };
}

// What a command must not change: the world, the simulation and the tools.
struct Snapshot {
    QString caption;
    int cars;
    // Four numbers for each car, one car after the other: two cars give eight. A car that moved,
    // turned or changed places with another makes the lists differ.
    std::vector<int> positions;
    bool running;
    int tool;

    // Copies everything, so one taken before a command can be compared with one taken after it.
    explicit Snapshot(CMainFrame& frame, CVelmoraDoc& document)
        : caption(ShownTitle(frame)), cars(document.World().m_cars.size()),
          running(frame.Controller().IsRunning()), tool(frame.View().Tool()) {
        for (const CCar& car : document.World().m_cars) {
            positions.insert(positions.end(), {car.m_from, car.m_to, car.m_distance, car.m_state});
        }
    }
    // Compares every member, so a field added to the struct is checked by all the tests that use
    // it, provided the constructor fills it.
    bool operator==(const Snapshot&) const = default;
};

} // namespace

// Most tests need a world that came from a folder and call StartInWorldFolder first, which
// replaces the program that init made. References into the old program are dead after that call,
// so they are taken afterwards.
class MainFrameTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestProgram> m_program;
    // The answers for the dialogs of the running test, made new for each test.
    std::unique_ptr<ModalScript> m_script;
    // One folder for all the tests of the run. A test that needs a file not to exist yet has to
    // choose a name no other test uses, or a folder of its own.
    QTemporaryDir m_dir;

    CMainFrame& Frame() { return m_program->frame; }
    CVelmoraDoc& Document() { return m_program->document; }
    // Finds a menu by its title, with the & of the access key. An unknown title gives nullptr,
    // which the callers do not check, so the title must be one of those in menuBar.
    QMenu* Menu(const QString& title) {
        for (QAction* popup : Frame().menuBar()->actions()) {
            if (popup->text() == title) {
                return popup->menu();
            }
        }
        return nullptr;
    }
    // The world inside the document's simulation. Changes made to it directly do not pass through
    // the controller.
    CWorld& World() { return WorldForTest(Document().m_simulation); }

    // Writes the test world into folder `name` and starts the program anew on
    // it: saving needs a world that came from a folder.
    QString StartInWorldFolder(const QString& name = QStringLiteral("world")) {
        const QString folder = m_dir.filePath(name);
        // mkpath also succeeds for a folder that is there already, so tests can share a name.
        QDir().mkpath(folder);
        WriteTestWorld(folder.toStdString());
        // Destroyed first, because assigning the new program alone would build it while the old
        // one and its window still exist.
        m_program.reset();
        // This function fills the new program's simulation from the folder, in place of the city
        // that is built in memory.
        m_program = std::make_unique<TestProgram>([folder](CSimulation& simulation) {
            simulation.Load([&folder](CWorld& world) { LoadWorld(world, folder.toStdString()); });
        });
        Frame().show();
        Frame().activateWindow();
        // On failure QVERIFY executes a plain return, which does not compile in a function that
        // returns a QString. The lambda returns nothing and so can hold it.
        [&] { QVERIFY(QTest::qWaitForWindowActive(&Frame())); }();
        return folder;
    }
    // The texts of a dialog's labels, and those too wide for their label.
    static void ReadLabels(const QDialog& dialog, QStringList& texts, QStringList& cutOff) {
        // Searches all levels of the dialog, not just its direct children.
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            texts << label->text();
            // A label narrower than its size hint cuts its text. The widths mean something only
            // after the layout has run, so callers show the dialog first.
            if (label->sizeHint().width() > label->width()) {
                cutOff << label->text();
            }
        }
    }
    // Steps the world itself, without the controller. Such steps do not lead to the question about
    // unsaved changes: restartThatCannotLoadChangesNothing runs 30 of them and is not asked. Tests
    // about unsaved changes use StepOnce of the controller.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            World().Step();
        }
    }

  private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // A default-constructed QSettings finds its store by these two names, so they have to be
        // set before the first one is made.
        QCoreApplication::setOrganizationName(QStringLiteral("Velmora tests"));
        QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    }
    void init() {
        // Without this a recent file, a window layout or a log language kept by one test would
        // show up in the next.
        QSettings().clear();
        // Made before the program, so that a dialog opened during the start would already meet the
        // script.
        m_script = std::make_unique<ModalScript>();
        m_program = std::make_unique<TestProgram>();
        Frame().show();
        Frame().activateWindow();
        // The tests send keys to the window, and shortcuts work in the active window.
        QVERIFY(QTest::qWaitForWindowActive(&Frame()));
    }
    void cleanup() {
        // The first check catches a dialog nobody expected, the second an answer for which no
        // dialog came. A test that wants to show that nothing is asked can simply queue no answer.
        QCOMPARE(m_script->Unexpected(), 0);
        QCOMPARE(m_script->Pending(), 0);
        // The program goes before the script, so a dialog opened while it is torn down still finds
        // one.
        m_program.reset();
        m_script.reset();
    }

    void startsUntitledAndReady() {
        QCOMPARE(ShownTitle(Frame()), QStringLiteral("Untitled - Velmora"));
        QCOMPARE(Frame().m_statusBar->currentMessage(), QStringLiteral("Ready"));
        QVERIFY(!Frame().Controller().IsRunning());
        QCOMPARE(Frame().View().Tool(), CVelmoraView::ToolNone);
    }

    // File comes first, then the window's own menus as they always were, the
    // menus of later features, and Help last, with the keyboard page before
    // About.
    void menuBar() {
        QStringList titles;
        for (const QAction* popup : Frame().menuBar()->actions()) {
            titles << popup->text();
        }
        QCOMPARE(titles, QStringList({"&File", "&Command", "Log", "&View", "&Simulation", "&Zoom",
                                      "&Edit", "&Inspect", "Si&gnals", "&Help"}));
        QCOMPARE(MenuTexts(Menu("&File")),
                 QStringList({"New &City...", "&Open...", "&Import OpenStreetMap...",
                              "Open &Recent", "-", "&Save", "Save &As...", "Save Cit&y As...", "-",
                              "&Print...", "-", "&Quit"}));
        QCOMPARE(MenuTexts(Menu("&Edit")),
                 QStringList({"&Undo", "&Redo", "-", "Add &Junction", "Draw &Road",
                              "&Move Junction", "&Delete", "&Split Road"}));
        QCOMPARE(MenuTexts(Menu("&Command")), QStringList({"&Play", "&Stop", "-", "Add car",
                                                           "Remove car", "-", "View car info"}));
        QCOMPARE(MenuTexts(Menu("Log")), QStringList({"Show log"}));
        QCOMPARE(MenuTexts(Menu("&View")), QStringList({"&Toolbar", "&Status Bar"}));
        QCOMPARE(MenuTexts(Menu("&Help")),
                 QStringList({"&Keyboard Shortcuts", "-", "&About Velmora..."}));
        // The items of these menus and About have no shortcut and show no picture, and all are
        // enabled from the start.
        QList<QAction*> ownItems =
            Menu("&Command")->actions() + Menu("Log")->actions() + Menu("&View")->actions();
        ownItems << Frame().Action(ID_APP_ABOUT);
        for (const QAction* item : ownItems) {
            QVERIFY(item->isEnabled());
            // Passes in two ways: the item is told not to show its icon in a menu, or it has no
            // icon at all.
            QVERIFY(!item->isIconVisibleInMenu() || item->icon().isNull());
            QVERIFY(item->shortcut().isEmpty());
        }
        QCOMPARE(Frame().Action(ID_APP_EXIT)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        const auto checked = [&](int command) { return Frame().Action(command)->isChecked(); };
        // No tool is selected at the start, so none of the three tool items may carry a mark,
        // while both bars are shown and marked.
        QVERIFY(!checked(ID_ADD_CAR) && !checked(ID_REMOVE_CAR) && !checked(ID_CAR_INFO));
        QVERIFY(checked(AFX_IDW_TOOLBAR) && checked(AFX_IDW_STATUS_BAR));
    }

    void toolBarButtons() {
        const QList<QAction*> actions = Frame().m_toolBar->actions();
        QList<int> layout;
        for (const QAction* action : actions) {
            // The action's data holds its command number; a separator is written as 0.
            layout << (action->isSeparator() ? 0 : action->data().toInt());
        }
        QCOMPARE(layout, QList<int>({ID_PLAY, ID_STOP, 0, ID_SHOW_LOG, 0, ID_ADD_CAR, ID_REMOVE_CAR,
                                     ID_CAR_INFO}));
        QCOMPARE(Frame().m_toolBar->iconSize(), QSize(29, 25));
        QCOMPARE(Frame().m_toolImages.size(), 7);
        // The picture for each place on the bar, with -1 for a separator. The fourth place, Show
        // log, has picture 2, as the two separators do not use one up: the places 0, 1, 3 and 5 to
        // 7 take the pictures 0 to 5.
        const int pictures[] = {0, 1, -1, 2, -1, 3, 4, 5};
        for (int i = 0; i < actions.size(); ++i) {
            if (pictures[i] < 0) {
                continue;
            }
            auto* button =
                qobject_cast<QToolButton*>(Frame().m_toolBar->widgetForAction(actions[i]));
            QCOMPARE(button->size(), QSize(36, 31));
            QVERIFY(button->isEnabled() && !button->isChecked());
            const QIcon icon = actions[i]->icon();
            // Asks the icon for the picture of one mode at its full size, to be compared with the
            // matching list: normal, hot or disabled.
            const auto picture = [&](QIcon::Mode mode) {
                return icon.pixmap(QSize(29, 25), mode).toImage();
            };
            QCOMPARE(picture(QIcon::Normal), Frame().m_toolImages[pictures[i]].toImage());
            QCOMPARE(picture(QIcon::Active), Frame().m_hotToolImages[pictures[i]].toImage());
            QCOMPARE(picture(QIcon::Disabled), Frame().m_disabledToolImages[pictures[i]].toImage());
        }
    }

    // The normal pictures keep the drawing and lie on the face colour; the hot
    // ones lie on the highlight colour.
    void toolBarPicturesUseTheDesktopColours() {
        const QPalette palette = Frame().palette();
        const QImage normal = Frame().m_toolImages[0].toImage();
        const QImage hot = Frame().m_hotToolImages[0].toImage();
        // The corner pixel belongs to the ground and not to the drawing, so it shows the colour
        // the picture lies on.
        QCOMPARE(normal.pixelColor(0, 0), palette.color(QPalette::Button));
        QCOMPARE(hot.pixelColor(0, 0), palette.color(QPalette::Light));
    }

    // An empty tip in a row means that no tip may appear at all.
    void toolTips_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("tip");
        QTest::newRow("Play") << ID_PLAY << "Play";
        QTest::newRow("Stop") << ID_STOP << "Stop";
        QTest::newRow("Show log") << ID_SHOW_LOG << "Show log";
        QTest::newRow("Add car") << ID_ADD_CAR << "";
        QTest::newRow("Remove car") << ID_REMOVE_CAR << "";
        QTest::newRow("View car info") << ID_CAR_INFO << "";
    }
    void toolTips() {
        QFETCH(int, command);
        QFETCH(QString, tip);
        QToolButton* button = ToolButton(Frame(), command);
        QToolTip::hideText();
        // The event a resting pointer would cause is sent directly, so the test does not have to
        // wait for the tip's delay.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(button, &help);
        // A tip that is not visible counts as an empty text, which lets both kinds of row use one
        // comparison.
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tip);
        QToolTip::hideText();
    }

    // The counterpart of menuPrompts: an item highlighted in a menu puts its prompt in the message
    // pane, but the pointer over a button must leave the pane alone.
    void toolBarShowsNoPrompt() {
        Frame().m_statusBar->SetMessageText(QStringLiteral("before"));
        QToolButton* button = ToolButton(Frame(), ID_PLAY);
        QTest::mouseMove(button, QPoint(10, 10));
        // The move alone may not reach the button as an enter event, so one is sent as well.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(button, &enter);
        QCOMPARE(Frame().m_statusBar->currentMessage(), QStringLiteral("before"));
    }

    void menuPrompts_data() {
        QTest::addColumn<QString>("popup");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("Play") << "&Command" << ID_PLAY << "Play";
        QTest::newRow("Stop") << "&Command" << ID_STOP << "Stop";
        // A command without a prompt empties the pane; it must not leave the text of the item
        // before it.
        QTest::newRow("Add car, no string") << "&Command" << ID_ADD_CAR << "";
        QTest::newRow("Show log") << "Log" << ID_SHOW_LOG << "Log";
        QTest::newRow("Toolbar") << "&View" << AFX_IDW_TOOLBAR << "Show or hide the toolbar";
        QTest::newRow("Status Bar")
            << "&View" << AFX_IDW_STATUS_BAR << "Show or hide the status bar";
        QTest::newRow("About") << "&Help" << ID_APP_ABOUT
                               << "Display program information, version number and copyright";
        QTest::newRow("Save As") << "&File" << ID_FILE_SAVE_AS
                                 << "Save the active document with a new name";
        QTest::newRow("Quit") << "&File" << ID_APP_EXIT
                              << "Quit the application; prompts to save documents";
    }
    void menuPrompts() {
        QFETCH(QString, popup);
        QFETCH(int, command);
        QFETCH(QString, prompt);
        QMenu* menu = Menu(popup);
        // Making the title active opens its menu, and making the item active in it stands for the
        // highlight that shows the prompt.
        Frame().menuBar()->setActiveAction(menu->menuAction());
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        menu->setActiveAction(Frame().Action(command));
        QCOMPARE(Frame().m_statusBar->currentMessage(), prompt);
        QTest::keyClick(menu, Qt::Key_Escape);
        // Ready comes back once the menu's closing has been worked through, so the check is
        // repeated until it holds.
        QTRY_COMPARE(Frame().m_statusBar->currentMessage(), QStringLiteral("Ready"));
        // The second Escape goes to the menu bar itself. Here too Ready must come back, even over
        // coordinates written there in the meantime.
        Frame().m_statusBar->SetMessageText(QStringLiteral("X 1  Y 1"));
        QTest::keyClick(Frame().menuBar(), Qt::Key_Escape);
        QCOMPARE(Frame().m_statusBar->currentMessage(), QStringLiteral("Ready"));
    }

    // Resting on the menu bar opens no menu, so the pointer's coordinates
    // stay in the message pane.
    void hoveringTheMenuBarKeepsTheMessage() {
        // Puts known coordinates in the pane: the point (20, 30) of the view reads "X 20  Y 30".
        QMouseEvent move(QEvent::MouseMove, QPointF(20, 30), QPointF(20, 30), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Frame().View().viewport(), &move);
        QCOMPARE(Frame().m_statusBar->currentMessage(), QStringLiteral("X 20  Y 30"));
        QMenuBar* bar = Frame().menuBar();
        for (QAction* popup : bar->actions()) {
            const QPointF over = bar->actionGeometry(popup).center();
            QMouseEvent hover(QEvent::MouseMove, over, bar->mapToGlobal(over), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(bar, &hover);
            // Shows that the bar did take notice of the pointer. Without this check the unchanged
            // message would prove nothing.
            QCOMPARE(bar->activeAction(), popup);
            QCOMPARE(Frame().m_statusBar->currentMessage(), QStringLiteral("X 20  Y 30"));
        }
    }

    // A tool's menu item carries a mark only while the tool is selected; an
    // unselected one looks like a plain command in the mark's column.
    void toolItemsShowAMarkOnlyWhenChecked() {
        QMenu* menu = Menu("&Command");
        Frame().menuBar()->setActiveAction(menu->menuAction());
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        // The highlight is put on Play, which is not compared, as a highlighted row would differ
        // from a plain one in its colours.
        menu->setActiveAction(Frame().Action(ID_PLAY));
        // Cuts a square as wide as the row is high out of the row's left end, where the mark is
        // drawn.
        const auto markColumn = [this, menu](int command) {
            // Inside the row, clear of the menu's frame.
            const QRect row = menu->actionGeometry(Frame().Action(command)).adjusted(2, 2, -2, -2);
            return menu->grab().toImage().copy(row.x(), row.y(), row.height(), row.height());
        };
        // Stop can never be checked, so its row shows what the column looks like without a mark.
        const QImage plain = markColumn(ID_STOP);
        for (int command : {ID_ADD_CAR, ID_REMOVE_CAR, ID_CAR_INFO}) {
            QCOMPARE(markColumn(command), plain);
        }
        // Triggered while the menu is open; the next grab paints it with the new state.
        Frame().Action(ID_REMOVE_CAR)->trigger();
        QVERIFY(markColumn(ID_REMOVE_CAR) != plain);
        // Selecting one tool must not mark another.
        QCOMPARE(markColumn(ID_ADD_CAR), plain);
        QTest::keyClick(menu, Qt::Key_Escape);
    }

    void viewMenuShowsAndHidesBars_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("Toolbar") << AFX_IDW_TOOLBAR;
        QTest::newRow("Status Bar") << AFX_IDW_STATUS_BAR;
    }
    void viewMenuShowsAndHidesBars() {
        QFETCH(int, command);
        // The two branches have different pointer types, so one is cast to QWidget* to give the
        // expression a common type.
        QWidget* bar = command == AFX_IDW_TOOLBAR ? static_cast<QWidget*>(Frame().m_toolBar)
                                                  : Frame().m_statusBar;
        QAction* action = Frame().Action(command);
        // Both bars start out shown, so the first trigger hides the bar and the second shows it.
        // The mark has to agree each time.
        action->trigger();
        QVERIFY(!bar->isVisible());
        QVERIFY(!action->isChecked());
        action->trigger();
        QVERIFY(bar->isVisible());
        QVERIFY(action->isChecked());
    }

    void statusBarPanes() {
        CStatusBar* bar = Frame().m_statusBar;
        QLabel* caps = bar->Indicator(0);
        QLabel* num = bar->Indicator(1);
        QLabel* scroll = bar->Indicator(2);
        QVERIFY(caps->x() < num->x() && num->x() < scroll->x());
        QVERIFY(caps->x() > bar->width() / 2);
        // The three values stand for Caps Lock, Num Lock and Scroll Lock in this order. A lock
        // that is off leaves its pane in place with no text.
        bar->ShowLockKeys({true, false, true});
        QCOMPARE(caps->text(), QStringLiteral("CAP"));
        QCOMPARE(num->text(), QString());
        QCOMPARE(scroll->text(), QStringLiteral("SCRL"));
        bar->ShowLockKeys({false, true, false});
        QCOMPARE(caps->text(), QString());
        QCOMPARE(num->text(), QStringLiteral("NUM"));
    }

    void keysWithoutCommandsDoNothing_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier);
        QTest::newRow("Alt+Backspace") << int(Qt::Key_Backspace) << int(Qt::AltModifier);
        QTest::newRow("Shift+Del") << int(Qt::Key_Delete) << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Ins") << int(Qt::Key_Insert) << int(Qt::ControlModifier);
        QTest::newRow("Shift+Ins") << int(Qt::Key_Insert) << int(Qt::ShiftModifier);
        QTest::newRow("F6") << int(Qt::Key_F6) << int(Qt::NoModifier);
        QTest::newRow("Shift+F6") << int(Qt::Key_F6) << int(Qt::ShiftModifier);
        // New is bound to this key, but on a program that is untitled already it changes nothing a
        // Snapshot records. newChangesOnlyTheCaption has the case where it does.
        QTest::newRow("Ctrl+N") << int(Qt::Key_N) << int(Qt::ControlModifier);
    }
    void keysWithoutCommandsDoNothing() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        // Started first, so that a key which stopped the simulation would show in the comparison.
        Frame().Controller().Play();
        const Snapshot before(Frame(), Document());
        QTest::keyClick(&Frame().View(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(Snapshot(Frame(), Document()), before);
    }

    // Save asks for a name once and writes the running simulation; later
    // saves write over it without asking.
    void saveWritesTheRunningSimulation() {
        StartInWorldFolder();
        const QString path = m_dir.filePath(QStringLiteral("city.velmora"));
        Steps(150);
        // One answer for two saves: if the second save asked for a name, cleanup would report the
        // dialog.
        m_script->Expect(ChooseFile(path));
        Frame().Controller().Play();
        QTest::keyClick(&Frame().View(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ReadAll(path), SnapshotOf(World()));
        QCOMPARE(ShownTitle(Frame()), QStringLiteral("city - Velmora"));
        QVERIFY(Frame().Controller().IsRunning());

        Steps(10);
        // The world is ten steps further on, so the file matches only if the second save really
        // wrote it.
        QTest::keyClick(&Frame().View(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ReadAll(path), SnapshotOf(World()));
        // Two saves to one file leave one entry, under its absolute path.
        QCOMPARE(CRecentFileList::Files(), QStringList({QFileInfo(path).absoluteFilePath()}));
    }

    void saveCancelledWritesNothing() {
        // Turning down the dialog must leave the title and the recent files as they were, not just
        // write no file.
        m_script->Expect([](QDialog&) { return int(QDialog::Rejected); });
        QTest::keyClick(&Frame().View(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ShownTitle(Frame()), QStringLiteral("Untitled - Velmora"));
        QVERIFY(CRecentFileList::Files().isEmpty());
    }

    // A city built in memory has no world folder that a snapshot could name.
    void saveOfACityWithoutAFolderIsRefused() {
        const QString path = m_dir.filePath(QStringLiteral("memory.velmora"));
        // The name is asked for first and the refusal comes after it, so this test needs an answer
        // for the dialog and then finds one message.
        m_script->Expect(ChooseFile(path));
        QTest::keyClick(&Frame().View(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(m_script->Messages().size(), 1);
        QVERIFY(m_script->Messages().first().contains(QStringLiteral("not loaded from a world")));
        QCOMPARE(ShownTitle(Frame()), QStringLiteral("Untitled - Velmora"));
    }

    // The opened simulation replaces the running one and, still running, goes
    // on exactly as the saved one would have.
    void openRestoresASavedSimulationThatContinues() {
        const QString folder = StartInWorldFolder();
        const QString path = m_dir.filePath(QStringLiteral("city.velmora"));
        Steps(200);
        QString error;
        QVERIFY(Document().OnSaveDocument(path, error));
        CWorld reference;
        // A second world read from the same file, which runs without a window and shows how the
        // saved simulation goes on.
        velmora::RestoreSnapshot(reference, path.toStdString());
        // Moves the running world away from the saved one by steps and by a car, so that opening
        // the file has something to replace.
        Steps(77);
        World().AddCar(3);

        Frame().Controller().Play();
        m_script->Expect(ChooseFile(path));
        QTest::keyClick(&Frame().View(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(SnapshotOf(World()), ReadAll(path));
        QCOMPARE(ShownTitle(Frame()), QStringLiteral("city - Velmora"));
        QVERIFY(Frame().Controller().IsRunning());
        // The file was saved at step 200, so this waits for at least three steps made by the
        // running program itself.
        QVERIFY(QTest::qWaitFor([&] { return World().StepNumber() >= 203; }));
        // Stopped before the loop below, or the step the reference has to reach would move on.
        Frame().Controller().Stop();
        while (reference.StepNumber() < World().StepNumber()) {
            reference.Step();
        }
        // Drawn positions are left out, because the reference was never painted.
        QCOMPARE(SimulationOf(World()), SimulationOf(reference));
        // The folder's canonical path has its symbolic links resolved, and the world keeps its
        // folder in that form.
        QCOMPARE(World().m_sourceFolder.string(), QDir(folder).canonicalPath().toStdString());
    }

    // Restart puts back the world as it was loaded, stopped, and from there
    // it runs as it did the first time: the start-up world, or the file that
    // was opened last, even when saved under another name since.
    void restartGoesBackToTheWorldAsLoaded_data() {
        QTest::addColumn<bool>("opened");
        QTest::newRow("start-up world") << false;
        QTest::newRow("opened snapshot") << true;
    }
    void restartGoesBackToTheWorldAsLoaded() {
        QFETCH(bool, opened);
        StartInWorldFolder();
        QString error;
        // In this row the start is a snapshot of step 120, so a restart that went back to the
        // folder's own world would fail.
        if (opened) {
            Steps(120);
            const QString path = m_dir.filePath(QStringLiteral("start.velmora"));
            QVERIFY(Document().OnSaveDocument(path, error));
            QVERIFY(Frame().OpenDocumentFile(path));
        }
        const QByteArray start = SimulationOf(World());
        Steps(150);
        // The state 150 steps after the start, kept to check below that the second run goes the
        // same way.
        const QByteArray later = SimulationOf(World());
        // Cars added and removed must be gone after the restart as well.
        World().AddCar(3);
        World().RemoveCar(0);
        // Saving under another name must not make this file the one that restart goes back to.
        QVERIFY(Document().OnSaveDocument(m_dir.filePath(QStringLiteral("later.velmora")), error));
        Frame().Controller().Play();

        Frame().Action("simulation.restart")->trigger();
        QVERIFY(!Frame().Controller().IsRunning());
        QCOMPARE(SimulationOf(World()), start);
        // Ends in the same state only if the restart put back everything that steers a step, not
        // just what can be seen.
        Steps(150);
        QCOMPARE(SimulationOf(World()), later);
    }

    // A world that can no longer be loaded is reported; the running
    // simulation stays as it was.
    void restartThatCannotLoadChangesNothing() {
        const QString folder = StartInWorldFolder();
        Steps(30);
        // The world is already in memory and runs on without the file; only loading it again needs
        // it.
        QVERIFY(QFile::remove(folder + QStringLiteral("/Roads.txt")));
        const QByteArray before = SimulationOf(World());
        Frame().Action("simulation.restart")->trigger();
        QCOMPARE(m_script->Messages().size(), 1);
        const QString text = m_script->Messages().last();
        QVERIFY2(text.startsWith(QStringLiteral("Cannot restart.\n")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Roads.txt: cannot open")), qPrintable(text));
        // The world is loaded anew or left alone. After the failed load it must still be at step
        // 30 with the same cars.
        QCOMPARE(SimulationOf(World()), before);
    }

    // The window's size, its bars and docks and the zoom come back on the
    // next start; a layout saved by a version with fewer bars is not used.
    void settingsKeepTheWindowBetweenRuns_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("restored");
        QTest::newRow("this version") << CMainFrame::kLayoutVersion << true;
        // One below the present number stands for any layout saved under a different one.
        QTest::newRow("earlier version") << CMainFrame::kLayoutVersion - 1 << false;
    }
    void settingsKeepTheWindowBetweenRuns() {
        QFETCH(int, version);
        QFETCH(bool, restored);
        auto* inspectBar = Frame().findChild<QToolBar*>(QStringLiteral("inspectToolBar"));
        auto* lights = Frame().findChild<QDockWidget*>(QStringLiteral("lightPhasesDock"));
        // Both are set against their start state, the bar hidden and the dock shown, so that a
        // restored layout can be told from the default one.
        inspectBar->hide();
        lights->show();
        Frame().resize(700, 500);
        Frame().View().SetZoom(2.0);
        Frame().SaveSettings();
        // Overwrites the state that SaveSettings stored with one that carries the version of the
        // row. QMainWindow turns down a state whose version is not the one it is asked to restore.
        QSettings().setValue(QStringLiteral("window/state"), Frame().saveState(version));

        m_program = std::make_unique<TestProgram>();
        Frame().RestoreSettings();
        Frame().show();
        QCOMPARE(Frame().size(), QSize(700, 500));
        QCOMPARE(Frame().View().Zoom(), 2.0);
        // Looked up again, as the pointers from above belong to the program that was replaced.
        inspectBar = Frame().findChild<QToolBar*>(QStringLiteral("inspectToolBar"));
        lights = Frame().findChild<QDockWidget*>(QStringLiteral("lightPhasesDock"));
        // Size and zoom come back in both rows. Bars and docks depend on the version: if it is
        // refused, the bar is shown and the dock hidden as on a first start.
        QCOMPARE(inspectBar->isVisible(), !restored);
        QCOMPARE(lights->isVisible(), restored);
    }

    // The log language chosen is the one the next start shows; a first
    // start follows the system's language.
    void logLanguageIsRemembered() {
        Frame().Inspector().SetLanguage(LogLanguage::kEnglish);
        Frame().SaveSettings();
        m_program = std::make_unique<TestProgram>();
        Frame().RestoreSettings();
        QCOMPARE(Frame().Inspector().Language(), LogLanguage::kEnglish);
        QVERIFY(Frame().Action("log.english")->isChecked());
        // Without the key, RestoreSettings acts as on a first start and must replace the English
        // set above where the system's language calls for it.
        QSettings().remove(QStringLiteral("log/language"));
        Frame().RestoreSettings();
        QCOMPARE(Frame().Inspector().Language(), LogLanguageFor(QLocale::system()));
    }

    void firstLogLanguageFollowsTheLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("russian");
        QTest::newRow("ru_RU") << "ru_RU" << true;
        // The language decides and not the country: ru_UA gives Russian, while uk_UA below gives
        // English.
        QTest::newRow("ru_UA") << "ru_UA" << true;
        QTest::newRow("en_GB") << "en_GB" << false;
        QTest::newRow("uk_UA") << "uk_UA" << false;
        QTest::newRow("C") << "C" << false;
    }
    void firstLogLanguageFollowsTheLocale() {
        QFETCH(QString, locale);
        QFETCH(bool, russian);
        QCOMPARE(LogLanguageFor(QLocale(locale)),
                 russian ? LogLanguage::kRussian : LogLanguage::kEnglish);
    }

    void openLoadsTheWorldOfAWorldListFile() {
        const QString folder = m_dir.filePath(QStringLiteral("town"));
        QDir().mkpath(folder);
        WriteTestWorld(folder.toStdString());
        // Replaces the roads with a grid of 4 by 3. The 12 junctions then show that this world was
        // loaded and not the one the program started with.
        WriteFile(folder.toStdString() + "/Roads.txt", RoadGraphText(GridCity{4, 3}.Build()));
        Frame().Controller().Play();
        m_script->Expect(ChooseFile(folder + QStringLiteral("/World.txt")));
        QTest::keyClick(&Frame().View(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(World().m_junctions.size(), std::size_t{12});
        QCOMPARE(World().m_background.width, 3);
        // A world list starts at step 0, unlike a snapshot, which brings its own step.
        QCOMPARE(World().StepNumber(), int64_t{0});
        QCOMPARE(World().m_cars.size(), 9);
        // The title takes the folder's name, since every world's list file is called World.txt.
        QCOMPARE(ShownTitle(Frame()), QStringLiteral("town - Velmora"));
        // Opening keeps the simulation running if it ran before.
        QVERIFY(Frame().Controller().IsRunning());
    }

    // A file that is neither a snapshot nor a world's list file is refused
    // with its reason; the running simulation and the file stay as they were.
    void openRefusesWhatItCannotUse_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // Text that is no snapshot is read as a world's list, so the message names its content as
        // a file that cannot be opened.
        QTest::newRow("notes") << QByteArray("anything at all") << "anything at all: cannot open";
        QTest::newRow("truncated snapshot")
            << QByteArray("{\"format\": \"velmora-snapshot\",") << "parse error";
        QTest::newRow("later version")
            << QByteArray("{\"format\": \"velmora-snapshot\", \"version\": 9}")
            << "version 9 is not supported";
    }
    void openRefusesWhatItCannotUse() {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        StartInWorldFolder();
        const QString path = m_dir.filePath(QStringLiteral("notes.velmora"));
        WriteBytes(path, content);
        Frame().Controller().Play();
        // Both are kept: the Snapshot for the title and the running state, the text for the whole
        // world.
        const Snapshot before(Frame(), Document());
        const QByteArray world = SnapshotOf(World());
        QVERIFY(!Frame().OpenDocumentFile(path));
        QCOMPARE(Snapshot(Frame(), Document()), before);
        QCOMPARE(SnapshotOf(World()), world);
        QCOMPARE(ReadAll(path), content);
        QCOMPARE(m_script->Messages().size(), 1);
        QVERIFY2(m_script->Messages().first().contains(reason),
                 qPrintable(m_script->Messages().first()));
        // The message starts with the file the user chose, even where the reason is about another
        // file.
        QVERIFY(m_script->Messages().first().startsWith(QStringLiteral("Cannot open ") + path));
    }

    // A snapshot that would stop the program once it runs (a crossing car
    // without the heading it came from, counters no car holds), a key given
    // twice, a world list elsewhere: Ctrl+O refuses it with the car, junction
    // or field, and the running simulation goes on.
    void openRefusesAHostileSnapshot_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason");
        QTest::newRow("crossing car without its heading")
            << "heading"
            << "hostile.velmora: car 3 holds its junction from heading -1";
        QTest::newRow("turn onto no road")
            << "noRoad"
            << "hostile.velmora: car 3 (at-stop-line) has turn 0 (straight on), which leads to no "
               "road from junction 2";
        QTest::newRow("counters that no car holds")
            << "counter"
            << "hostile.velmora: junction 4 counts 7 cars going left from heading North";
        // Only a part of the message is given, because which junction is reported first depends on
        // where the cars stand.
        QTest::newRow("zeroed counters") << "zeroed"
                                         << "counts 0 cars going";
        QTest::newRow("step at the end of the count")
            << "step"
            << "hostile.velmora: step: 9223372036854775807 is outside 0..";
        QTest::newRow("world list with a NUL")
            << "nul"
            << "hostile.velmora: world.list: \"World.txt\\x00x\" is not the name of a file in "
               "the world folder";
        QTest::newRow("key given twice")
            << "twice"
            << "hostile.velmora: \"step\" is given twice; a snapshot names each field once";
        QTest::newRow("world list elsewhere")
            << "list"
            << "hostile.velmora: world.list: \"../../etc/passwd\" is not the name of a file in the "
               "world folder";
    }
    void openRefusesAHostileSnapshot() {
        QFETCH(QString, change);
        QFETCH(QString, reason);
        StartInWorldFolder();
        Steps(200);
        // Starts from a valid snapshot and changes one thing in it, so the refusal can come only
        // from that change. The 200 steps before it bring cars onto the junctions, which the
        // zeroed counters need.
        nlohmann::json root = nlohmann::json::parse(SnapshotOf(World()).toStdString());
        // A reference into root, so the changes below go into the text that is written.
        nlohmann::json& car = root["cars"][3];
        if (change == "heading") {
            // The car is given state 5 and a junction it holds, but the heading it holds it from
            // is -1. Going by it would index the counters below their start.
            car["state"] = 5;
            car["turn"] = 2;
            car["heldJunction"] = car["from"];
            car["heldHeading"] = -1;
        } else if (change == "noRoad") {
            // The road from junction 1 to 2 heads East into a corner, where
            // only a right turn leads on.
            car.update({{"from", 1},
                        {"to", 2},
                        {"distance", 100},
                        {"turnSteps", 0},
                        {"state", 4},
                        {"heldHeading", 1},
                        {"heldJunction", 2},
                        {"turn", 0}});
        } else if (change == "counter") {
            // Index 0 is North, as the expected message says, and no seven cars go left from
            // there.
            root["junctions"][4]["left"][0] = 7;
        } else if (change == "zeroed") {
            // The opposite fault: cars hold their junctions, but the junctions count none.
            for (nlohmann::json& junction : root["junctions"]) {
                for (const char* counter : {"straight", "right", "left"}) {
                    junction[counter] = {0, 0, 0, 0};
                }
            }
        } else if (change == "step") {
            root["step"] = std::numeric_limits<int64_t>::max();
        } else if (change == "nul") {
            // The length is given because the text holds a NUL: nine characters of the name, the
            // NUL and the x make 11. Without it the string would end at the NUL and be a valid
            // name.
            root["world"]["list"] = std::string("World.txt\0x", 11);
        } else if (change == "list") {
            root["world"]["list"] = "../../etc/passwd";
        }
        std::string text = root.dump(1);
        if (change == "twice") {
            // A json object cannot hold a key twice, so the second one is put into the finished
            // text, in front of the first.
            text.insert(text.find("\"step\""), "\"step\": 1,\n");
        }
        const QString path = m_dir.filePath(QStringLiteral("hostile.velmora"));
        WriteBytes(path, QByteArray::fromStdString(text));
        Frame().Controller().Play();
        const int64_t step = World().StepNumber();
        const QString caption = Frame().windowTitle();
        m_script->Expect(ChooseFile(path));
        QTest::keyClick(&Frame().View(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(m_script->Messages().size(), 1);
        QVERIFY2(m_script->Messages().first().contains(reason),
                 qPrintable(m_script->Messages().first()));
        // The message names the field as it stands in the snapshot, without a prefix for the top
        // of the document.
        QVERIFY(!m_script->Messages().first().contains(QStringLiteral("root:")));
        QCOMPARE(Frame().windowTitle(), caption);
        QVERIFY(Frame().Controller().IsRunning());
        // Five more steps show that the simulation really runs on, and Validate that the refused
        // file left no trace in it.
        QVERIFY(QTest::qWaitFor([&] { return World().StepNumber() >= step + 5; }));
        QCOMPARE(World().Validate(), std::string());
    }

    // Every write of the window on a disk that fills up part way: the old
    // file stays whole and the user is told why.
    void writesOnAFullDiskKeepTheOldFile_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("message");
        // %1 is filled with the path in the test. Both commands are expected to give the same
        // reason after it.
        QTest::newRow("Save") << int(ID_FILE_SAVE) << "Cannot save %1.\n";
        QTest::newRow("Print to PDF") << int(ID_FILE_PRINT) << "Cannot print to %1.\n";
    }
    void writesOnAFullDiskKeepTheOldFile() {
        QFETCH(int, command);
        QFETCH(QString, message);
        StartInWorldFolder();
        // A small file system of its own, which is gone again when the test ends; the test cannot
        // fill the disk it runs on.
        CFullDisk disk;
        if (!disk.Mounted()) {
            QSKIP("mounting a small file system needs root");
        }
        const QString path = QString::fromStdString((disk.Path() / "city.out").string());
        if (command == ID_FILE_SAVE) {
            // Saved once, so that Save writes over it without asking.
            QString error;
            QVERIFY(Document().OnSaveDocument(path, error));
        } else {
            // Only has to be there before the print, so that there is an old file to lose.
            WriteBytes(path, "%PDF old");
        }
        const QByteArray old = ReadAll(path);
        // After the old file has been written, as there is no room for it later.
        disk.Fill(4096);
        // Changes the world, so that the new snapshot would differ from the old one and an
        // overwritten file would be noticed.
        Steps(50);
        if (command == ID_FILE_PRINT) {
            m_script->Expect([path](QDialog& dialog) {
                QPrinter* printer = dynamic_cast<QPrintDialog&>(dialog).printer();
                printer->setOutputFormat(QPrinter::PdfFormat);
                printer->setOutputFileName(path);
                return int(QDialog::Accepted);
            });
        }
        Frame().Action(command)->trigger();
        QCOMPARE(m_script->Messages(),
                 QStringList({message.arg(path) + "Cannot be written: No space left on device."}));
        QCOMPARE(ReadAll(path), old);
        // Nothing but the old file and the filler may be left: a half-written temporary file would
        // go on taking up the full disk.
        QCOMPARE(QDir(QString::fromStdString(disk.Path().string())).entryList(QDir::Files),
                 QStringList({"city.out", "filler"}));
    }

    // Save never writes over a world's list file: after opening one it asks
    // for a name, offering a snapshot beside it.
    void saveAfterOpeningAWorldListAsksForAName() {
        const QString folder = StartInWorldFolder();
        const QString list = folder + QStringLiteral("/World.txt");
        const QByteArray listBytes = ReadAll(list);
        QVERIFY(Frame().OpenDocumentFile(list));
        QString offered;
        // Selects nothing and accepts, so the save goes to the name the dialog offered. value(0)
        // gives an empty string if there was none, and the comparison then fails.
        m_script->Expect([&offered](QDialog& dialog) {
            offered = dynamic_cast<QFileDialog&>(dialog).selectedFiles().value(0);
            return int(QDialog::Accepted);
        });
        QTest::keyClick(&Frame().View(), Qt::Key_S, Qt::ControlModifier);
        // The name offered is the folder's, "world", with the ending of a snapshot.
        QCOMPARE(offered, folder + QStringLiteral("/world.velmora"));
        QCOMPARE(ReadAll(list), listBytes);
        QCOMPARE(ReadAll(offered), SnapshotOf(World()));
        QCOMPARE(ShownTitle(Frame()), QStringLiteral("world - Velmora"));
    }

    // Choosing a file that exists asks first, saying so when the file is not
    // a saved simulation.
    void saveAsksBeforeReplacingAFile_data() {
        QTest::addColumn<bool>("snapshot");
        QTest::addColumn<bool>("replace");
        QTest::newRow("other file, kept") << false << false;
        QTest::newRow("other file, replaced") << false << true;
        QTest::newRow("snapshot, kept") << true << false;
    }
    void saveAsksBeforeReplacingAFile() {
        QFETCH(bool, snapshot);
        QFETCH(bool, replace);
        StartInWorldFolder();
        const QString path = m_dir.filePath(QStringLiteral("taken.velmora"));
        const QByteArray before = snapshot ? SnapshotOf(World()) : QByteArray("my notes");
        WriteBytes(path, before);
        // Moves the world on from the snapshot already in the file, so that kept and replaced can
        // be told apart in that row too.
        Steps(20);
        QString question;
        // Two answers in the order the dialogs come: first the name, then the question whether to
        // replace the file.
        m_script->Expect(ChooseFile(path));
        m_script->Expect(Answer(replace ? QMessageBox::Yes : QMessageBox::No, &question));
        QTest::keyClick(&Frame().View(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(question.contains(QStringLiteral("is not a saved simulation")), !snapshot);
        QVERIFY(question.startsWith(QStringLiteral("taken.velmora already exists")));
        QCOMPARE(ReadAll(path), replace ? SnapshotOf(World()) : before);
        // If the file is kept, the document keeps its name as well, here that of the world's
        // folder.
        QCOMPARE(ShownTitle(Frame()),
                 replace ? QStringLiteral("taken - Velmora") : QStringLiteral("world - Velmora"));
    }

    // A snapshot's name taken over by another file since is not written over
    // without asking.
    void saveAsksWhenTheSnapshotWasReplaced() {
        StartInWorldFolder();
        const QString path = m_dir.filePath(QStringLiteral("city.velmora"));
        QString error;
        QVERIFY(Document().OnSaveDocument(path, error));
        // The document still has this path as its own, so the save has to look at the file and not
        // just at its name.
        WriteBytes(path, "something else");
        // The save falls back to asking for a name. Turning that down must leave the other file
        // untouched.
        m_script->Expect([](QDialog&) { return int(QDialog::Rejected); });
        QTest::keyClick(&Frame().View(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ReadAll(path), QByteArray("something else"));
    }

    // New forgets the name and leaves the world and the simulation alone.
    void newChangesOnlyTheCaption() {
        StartInWorldFolder();
        const QString path = m_dir.filePath(QStringLiteral("city.velmora"));
        QString error;
        QVERIFY(Document().OnSaveDocument(path, error));
        Frame().Controller().Play();
        Snapshot before(Frame(), Document());
        QTest::keyClick(&Frame().View(), Qt::Key_N, Qt::ControlModifier);
        // The copy is given the one difference that is allowed. Everything else in it, the running
        // simulation included, has to match.
        before.caption = QStringLiteral("Untitled - Velmora");
        QCOMPARE(Snapshot(Frame(), Document()), before);
    }

    void openUnreadableFileIsReported() {
        // A file that cannot be read gives one message and leaves the document untitled.
        QVERIFY(!Frame().OpenDocumentFile(m_dir.filePath(QStringLiteral("missing"))));
        QCOMPARE(m_script->Messages().size(), 1);
        QCOMPARE(ShownTitle(Frame()), QStringLiteral("Untitled - Velmora"));
    }

    void recentFileListKeepsFourNewestFirst() {
        StartInWorldFolder();
        QStringList paths;
        for (int i = 0; i < 5; ++i) {
            paths << m_dir.filePath(QStringLiteral("file%1").arg(i));
            WriteBytes(paths.last(), SnapshotOf(World()));
            QVERIFY(Frame().OpenDocumentFile(paths.last()));
        }
        // Five files were opened and the first, file0, has dropped out of the list.
        QCOMPARE(CRecentFileList::Files(), QStringList({paths[4], paths[3], paths[2], paths[1]}));
        QVERIFY(Frame().OpenDocumentFile(paths[2]));
        // Opening file2 again moves it to the front and does not list it twice, so no other file
        // drops out.
        QCOMPARE(CRecentFileList::Files(), QStringList({paths[2], paths[4], paths[3], paths[1]}));
    }

    void printDrawsTheScene() {
        const QString path = m_dir.filePath(QStringLiteral("scene.pdf"));
        m_script->Expect([path](QDialog& dialog) {
            QPrinter* printer = dynamic_cast<QPrintDialog&>(dialog).printer();
            // Set on the dialog's own printer, which the command goes on to use once the dialog is
            // accepted.
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(path);
            return int(QDialog::Accepted);
        });
        QTest::keyClick(&Frame().View(), Qt::Key_P, Qt::ControlModifier);
        // Checks that a PDF was written, not what the page shows.
        QVERIFY(ReadAll(path).startsWith("%PDF"));
    }

    // A device is never replaced by a file.
    void printToADeviceIsRefused() {
        m_script->Expect([](QDialog& dialog) {
            QPrinter* printer = dynamic_cast<QPrintDialog&>(dialog).printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            // A PDF would take the place of the file at this path, and here that is a device, so
            // the print has to stop with a message.
            printer->setOutputFileName(QStringLiteral("/dev/full"));
            return int(QDialog::Accepted);
        });
        Frame().Action(ID_FILE_PRINT)->trigger();
        QCOMPARE(m_script->Messages(),
                 QStringList({"Cannot print to /dev/full.\nCannot be replaced: it is a "
                              "character device."}));
    }

    // Space plays and pauses, wherever the focus is in the window.
    void spacePlaysAndPauses() {
        QTest::keyClick(&Frame().View(), Qt::Key_Space);
        QVERIFY(Frame().Controller().IsRunning());
        QTest::keyClick(&Frame().View(), Qt::Key_Space);
        QVERIFY(!Frame().Controller().IsRunning());
        // The speed box takes keys of its own when it has the focus, but Space sent to it must
        // still reach the program's command.
        QTest::keyClick(Frame().TimeControls().SpeedBox(), Qt::Key_Space);
        QVERIFY(Frame().Controller().IsRunning());
    }

    // Unsaved means that the simulation took a step or a car came or went
    // since it was loaded, opened, restarted or saved; looking at it in any
    // other way changes nothing. The title shows it with a star.
    void unsavedMeansStepsOrCarsSinceSaved_data() {
        // Each change is a list of words that the test carries out from left to right; the empty
        // one does nothing.
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("unsaved");
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("a step") << "step" << true;
        QTest::newRow("a car added") << "add" << true;
        QTest::newRow("a car removed") << "remove" << true;
        QTest::newRow("a step, then saved") << "step save" << false;
        QTest::newRow("a step, then restarted") << "step restart" << false;
        QTest::newRow("zoom, selection, tools") << "look" << false;
        // New forgets the name but not the step, so the document stays unsaved.
        QTest::newRow("a step, then New") << "step new" << true;
    }
    void unsavedMeansStepsOrCarsSinceSaved() {
        QFETCH(QString, change);
        QFETCH(bool, unsaved);
        StartInWorldFolder(QStringLiteral("town"));
        // The changes go through the controller, because steps made directly on the world do not
        // count as unsaved.
        CSimulationController& controller = Frame().Controller();
        for (const QString& what : change.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (what == QLatin1String("step")) {
                controller.StepOnce();
            } else if (what == QLatin1String("add")) {
                QVERIFY(controller.AddCar(3));
            } else if (what == QLatin1String("remove")) {
                controller.RemoveCar(0);
            } else if (what == QLatin1String("save")) {
                m_script->Expect(ChooseFile(m_dir.filePath(QStringLiteral("town.velmora"))));
                Frame().Action(ID_FILE_SAVE)->trigger();
            } else if (what == QLatin1String("restart")) {
                // The step before it is unsaved, so the restart asks first and is told to go on.
                m_script->Expect(Answer(QMessageBox::Discard));
                Frame().Action("simulation.restart")->trigger();
            } else if (what == QLatin1String("new")) {
                Frame().Action(ID_FILE_NEW)->trigger();
            } else {
                // Everything that only changes how the simulation is looked at: the zoom, the
                // selected car and the tool.
                Frame().View().SetZoom(2.0);
                Frame().Selection().SelectCar(2);
                Frame().Action(ID_ADD_CAR)->trigger();
            }
        }
        QCOMPARE(Document().IsModified(), unsaved);
        // The rows without a star all end as "town", whether the name is the folder's or the saved
        // file's, hence the n. The star comes straight after the name, as in "Untitled* -
        // Velmora".
        QVERIFY(ShownTitle(Frame()).endsWith(unsaved ? QStringLiteral("* - Velmora")
                                                     : QStringLiteral("n - Velmora")));
    }

    // Closing, restarting and opening another world first ask about unsaved
    // changes, saying what they are: Save saves and goes on, Discard goes on,
    // Cancel changes nothing.
    void unsavedChangesAreAskedAbout_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");
        // Three commands with three answers each give nine rows.
        for (const char* command : {"close", "restart", "open"}) {
            QTest::addRow("%s: Save", command) << command << int(QMessageBox::Save);
            QTest::addRow("%s: Discard", command) << command << int(QMessageBox::Discard);
            QTest::addRow("%s: Cancel", command) << command << int(QMessageBox::Cancel);
        }
    }
    void unsavedChangesAreAskedAbout() {
        QFETCH(QString, command);
        QFETCH(int, answer);
        StartInWorldFolder();
        // A folder of its own. Other tests leave a city.velmora in m_dir, and saving over it would
        // bring a question that no answer is queued for.
        const QTemporaryDir files;
        const QString other = files.filePath(QStringLiteral("other.velmora"));
        // Written before any step, so opening it gives step 0, just as a restart does.
        WriteBytes(other, SnapshotOf(World()));
        const QString path = files.filePath(QStringLiteral("city.velmora"));
        m_script->Expect(ChooseFile(path));
        Frame().Action(ID_FILE_SAVE)->trigger();
        const QByteArray saved = ReadAll(path);
        QCOMPARE(ShownTitle(Frame()), QStringLiteral("city - Velmora"));
        for (int i = 0; i < 5; ++i) {
            Frame().Controller().StepOnce();
        }
        // Five steps and one car: the numbers that the question has to name.
        Frame().Controller().AddCar(2);
        QCOMPARE(ShownTitle(Frame()), QStringLiteral("city* - Velmora"));
        const QByteArray changed = SnapshotOf(World());

        QString question;
        QString details;
        if (command == QLatin1String("open")) {
            // The file is chosen before the question about unsaved changes comes, so its answer
            // has to be queued first.
            m_script->Expect(ChooseFile(other));
        }
        // Captures by reference, which is sound because the dialog opens and closes within the
        // command below.
        m_script->Expect([&](QDialog& dialog) {
            auto& box = dynamic_cast<QMessageBox&>(dialog);
            question = box.text();
            details = box.informativeText();
            return answer;
        });
        if (command == QLatin1String("close")) {
            Frame().close();
        } else {
            Frame()
                .Action(command == QLatin1String("open") ? "file.open" : "simulation.restart")
                ->trigger();
        }
        QCOMPARE(question, QStringLiteral("Do you want to save the simulation of “city”?"));
        QVERIFY2(details.startsWith(QStringLiteral("It has run 5 steps and had 1 car added or "
                                                   "removed since it was last loaded or saved.")),
                 qPrintable(details));
        // Only Save may touch the file. After Discard and Cancel it still holds the world as first
        // saved.
        QCOMPARE(ReadAll(path), answer == QMessageBox::Save ? changed : saved);
        const bool wentOn = answer != QMessageBox::Cancel;
        if (command == QLatin1String("close")) {
            // Cancel has to keep the window open.
            QCOMPARE(Frame().isVisible(), !wentOn);
        } else {
            // Both the restart and the opened file are at step 0; after Cancel the world is still
            // at its step 5.
            QCOMPARE(World().StepNumber(), wentOn ? 0 : 5);
        }
        // Closing leaves discarded changes unsaved; the others replace them.
        const bool kept = command == QLatin1String("close") ? answer != QMessageBox::Save : !wentOn;
        // After closing, only Save leaves the document unmodified. For the other two commands,
        // only Cancel leaves it modified.
        QCOMPARE(Document().IsModified(), kept);
    }

    // Without unsaved changes nothing is asked.
    void savedSimulationsCloseWithoutAQuestion() {
        StartInWorldFolder();
        Frame().Controller().StepOnce();
        QString error;
        QVERIFY(Document().OnSaveDocument(m_dir.filePath(QStringLiteral("city.velmora")), error));
        // close returns false if the window turned the event down. No answer is queued, so a
        // question would fail the test in cleanup.
        QVERIFY(Frame().close());
    }

    // The title names the world: its folder, or the saved simulation's name;
    // a new document is untitled.
    void titleNamesTheWorld_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("title");
        QTest::newRow("started in a folder") << "start"
                                             << "town - Velmora";
        QTest::newRow("its World.txt opened") << "list"
                                              << "town - Velmora";
        QTest::newRow("a simulation opened") << "snapshot"
                                             << "rush hour - Velmora";
        QTest::newRow("saved") << "save"
                               << "evening - Velmora";
        QTest::newRow("made new") << "new"
                                  << "Untitled - Velmora";
    }
    void titleNamesTheWorld() {
        QFETCH(QString, how);
        QFETCH(QString, title);
        // In the row "start" this is all that happens, and the title comes from the folder's name.
        const QString folder = StartInWorldFolder(QStringLiteral("town"));
        // The name has a space, and the title must show it whole, without the ending.
        const QString snapshot = m_dir.filePath(QStringLiteral("rush hour.velmora"));
        if (how == QLatin1String("list")) {
            QVERIFY(Frame().OpenDocumentFile(folder + QStringLiteral("/World.txt")));
        } else if (how == QLatin1String("snapshot")) {
            WriteBytes(snapshot, SnapshotOf(World()));
            QVERIFY(Frame().OpenDocumentFile(snapshot));
        } else if (how == QLatin1String("save")) {
            m_script->Expect(ChooseFile(m_dir.filePath(QStringLiteral("evening.velmora"))));
            Frame().Action(ID_FILE_SAVE_AS)->trigger();
        } else if (how == QLatin1String("new")) {
            Frame().Action(ID_FILE_NEW)->trigger();
        }
        QCOMPARE(ShownTitle(Frame()), title);
    }

    // Save As asks for a name even when Save would write in place.
    void saveAsAlwaysAsks() {
        StartInWorldFolder();
        const QString first = m_dir.filePath(QStringLiteral("first.velmora"));
        const QString second = m_dir.filePath(QStringLiteral("second.velmora"));
        QString error;
        // Gives the document a name, so that a plain Save would no longer ask.
        QVERIFY(Document().OnSaveDocument(first, error));
        const QByteArray firstBytes = ReadAll(first);
        // Makes the world differ from the first file; if Save As wrote there too, the bytes
        // compared below would change.
        Frame().Controller().StepOnce();
        m_script->Expect([](QDialog&) { return int(QDialog::Rejected); });
        Frame().Action(ID_FILE_SAVE_AS)->trigger();
        QCOMPARE(ReadAll(first), firstBytes);
        QVERIFY(!QFileInfo::exists(second));
        // The same command again, now with a name. The document goes on under the second name, and
        // the first file stays as it was.
        m_script->Expect(ChooseFile(second));
        Frame().Action(ID_FILE_SAVE_AS)->trigger();
        QCOMPARE(ReadAll(second), SnapshotOf(World()));
        QCOMPARE(ReadAll(first), firstBytes);
        QCOMPARE(ShownTitle(Frame()), QStringLiteral("second - Velmora"));
    }

    // Every file dialog starts in the folder of the file last chosen in any
    // of them, in this run or the one before.
    void fileDialogsStartInTheFolderLastUsed_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("Open") << "file.open";
        QTest::newRow("Save As") << "file.saveAs";
        QTest::newRow("Export log") << "inspect.exportLog";
        QTest::newRow("Export whole history") << "inspect.exportHistory";
        QTest::newRow("Record Video") << "record.video";
    }
    void fileDialogsStartInTheFolderLastUsed() {
        QFETCH(QString, command);
        StartInWorldFolder();
        // Differs from the folder of the world itself, so a dialog that started there would fail
        // the test.
        const QString folder = m_dir.filePath(QStringLiteral("kept"));
        QDir().mkpath(folder);
        const QString snapshot = folder + QStringLiteral("/city.velmora");
        WriteBytes(snapshot, SnapshotOf(World()));
        m_script->Expect(ChooseFile(snapshot));
        Frame().Action("file.open")->trigger();
        QCOMPARE(ShownTitle(Frame()), QStringLiteral("city - Velmora"));

        // A new program with the same settings stands for the next run, so the folder has to come
        // out of the settings and not out of memory.
        m_program = std::make_unique<TestProgram>();
        Frame().Selection().SelectCar(0);
        QString started;
        // Notes where the dialog starts and turns it down, so that none of the commands writes or
        // opens anything.
        m_script->Expect([&started](QDialog& dialog) {
            started = dynamic_cast<QFileDialog&>(dialog).directory().absolutePath();
            return int(QDialog::Rejected);
        });
        Frame().Action(command.toStdString())->trigger();
        QCOMPARE(started, folder);
    }

    // Open Recent lists the recent files, newest first; choosing one opens it.
    void openRecentOpensAListedFile() {
        StartInWorldFolder();
        QStringList paths;
        for (const char* name : {"a.velmora", "b.velmora"}) {
            paths << m_dir.filePath(QString::fromUtf8(name));
            WriteBytes(paths.last(), SnapshotOf(World()));
            QVERIFY(Frame().OpenDocumentFile(paths.last()));
        }
        QMenu* recent = Frame().DocumentCommands().RecentMenu();
        QVERIFY(recent->menuAction()->isEnabled());
        // The newest file comes first, and each entry has its place in the list as its access key.
        QCOMPARE(MenuTexts(recent), QStringList({"&1 b.velmora", "&2 a.velmora"}));
        // The second entry is the older file, so opening it changes the title from b to a.
        recent->actions()[1]->trigger();
        QCOMPARE(ShownTitle(Frame()), QStringLiteral("a - Velmora"));
    }

    // The keyboard page lists every key of the window once, under the menu
    // that holds its command; keys without a menu item come last. No two
    // commands share a key.
    void keyboardPageListsEveryKey() {
        // The text is read while the dialog is open, since the page belongs to the dialog.
        QString page;
        m_script->Expect([&page](QDialog& dialog) {
            page = dynamic_cast<CShortcutsDialog&>(dialog).Page()->toPlainText();
            return int(QDialog::Accepted);
        });
        Frame().Action("help.keyboard")->trigger();
        QStringList titles;
        QStringList keys;
        for (const ShortcutSection& section : Frame().ShortcutSections()) {
            titles << section.title;
            for (const ShortcutSection::Row& row : section.rows) {
                keys << row.keys;
                QVERIFY2(page.contains(row.command), qPrintable(row.command));
            }
        }
        // Menus without any key, such as View, have no section.
        QCOMPARE(titles, QStringList({"File", "Simulation", "Zoom", "Edit", "Inspect", "Help",
                                      "Other keys"}));
        QVERIFY(page.contains(QStringLiteral("Space")));
        QSet<QKeySequence> seen;
        int bound = 0;
        for (const auto& [name, action] : Frame().Actions().Actions()) {
            for (const QKeySequence& key : action->shortcuts()) {
                QVERIFY2(!seen.contains(key), qPrintable(key.toString()));
                seen.insert(key);
            }
            // Adds one for each action that has a key, however many keys it has. The page has one
            // row for each such action, so the two numbers agree.
            bound += !action->shortcuts().isEmpty();
        }
        QCOMPARE(keys.size(), bound);
    }

    // File > Import OpenStreetMap writes the city and opens it; while it is
    // open, the status bar and the About box say whose data its streets are.
    void anImportedCityOpensWithItsAttribution() {
        // The world without an attribution, to which the test returns at the end.
        const QString plain = StartInWorldFolder();
        const QString attribution = QStringLiteral("© OpenStreetMap contributors, ODbL");
        // A folder of its own: other cases leave a world in m_dir's "town".
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("imported")));
        const QString town = m_dir.filePath(QStringLiteral("imported/town"));
        // The whole import runs inside this answer, while the command waits for the dialog to end.
        m_script->Expect([&town](QDialog& dialog) {
            auto& import = dynamic_cast<CImportDialog&>(dialog);
            import.SetSourceFile(QStringLiteral(VELMORA_IMPORT_DATA "/neighbourhood.osm"));
            import.SetWorldFolder(town);
            // Made before the import starts, so the signal cannot be missed.
            QSignalSpy ended(&import, &CImportDialog::ImportEnded);
            import.StartImport();
            // Waits up to two minutes. QVERIFY is wrapped in a lambda, as it cannot return from
            // one that gives an int.
            [&] { QVERIFY(ended.wait(120000)); }();
            import.accept();
            return import.result();
        });
        auto* pane = qobject_cast<QLabel*>(Frame().Actions().Widget("status.attribution"));
        // A world without an attribution shows no pane. The same is checked again at the end,
        // after the imported city has been left.
        QVERIFY(pane->isHidden());
        Frame().Action("file.import")->trigger();
        QCOMPARE(m_script->Messages(), QStringList());
        QCOMPARE(ShownTitle(Frame()), QStringLiteral("town - Velmora"));
        QCOMPARE(QString::fromStdString(World().m_sourceFolder.string()),
                 QFileInfo(town).absoluteFilePath());
        QVERIFY(World().m_junctions.size() > 4);
        QCOMPARE(pane->text(), attribution);
        QVERIFY(pane->isVisible());

        QStringList texts;
        QStringList cutOff;
        m_script->Expect([&](QDialog& dialog) {
            // Shown first, so that the labels have their final widths when ReadLabels measures
            // them.
            dialog.show();
            ReadLabels(dialog, texts, cutOff);
            return int(QDialog::Accepted);
        });
        Frame().Action(ID_APP_ABOUT)->trigger();
        QVERIFY(texts.contains(QStringLiteral("This city's streets:")));
        QVERIFY(texts.contains(attribution));
        QCOMPARE(cutOff, QStringList());

        m_script->Expect(ChooseFile(plain + QStringLiteral("/World.txt")));
        Frame().Action("file.open")->trigger();
        QCOMPARE(ShownTitle(Frame()), QStringLiteral("world - Velmora"));
        QVERIFY(pane->isHidden());
    }

    void aboutBoxCloses_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("OK") << false;
        QTest::newRow("Escape") << true;
    }
    void aboutBoxCloses() {
        QFETCH(bool, escape);
        // Taken before the box opens: showing it must change neither the title nor the simulation.
        const Snapshot before(Frame(), Document());
        bool closed = false;
        QStringList texts;
        QStringList cutOff;
        // Closes the box with a real key or click and then reports what the dialog itself made of
        // it, so the test covers the button and the Escape key and not just the command.
        m_script->Expect([&](QDialog& dialog) {
            dialog.show();
            ReadLabels(dialog, texts, cutOff);
            texts << dialog.windowTitle();
            if (escape) {
                QTest::keyClick(&dialog, Qt::Key_Escape);
            } else {
                QTest::mouseClick(dialog.findChild<QAbstractButton*>(), Qt::LeftButton);
            }
            // Read here, before the answer returns, so it shows that the input closed the box and
            // not the end of the command.
            closed = !dialog.isVisible();
            return dialog.result();
        });
        Frame().Action(ID_APP_ABOUT)->trigger();
        QVERIFY(closed);
        QCOMPARE(cutOff, QStringList()); // every line fits its place in the box
        QVERIFY(texts.contains(QStringLiteral("About Velmora")));
        QVERIFY(texts.contains(QStringLiteral("Velmora")));
        // The About prompt promises the version number and the copyright.
        QVERIFY(texts.contains(QStringLiteral("Version ") + QString::fromUtf8(velmora::kVersion)));
        QVERIFY(texts.contains(QStringLiteral("© ") + QString::fromUtf8(velmora::kCopyright)));
        QCOMPARE(Snapshot(Frame(), Document()), before);
    }
};

} // namespace velmora

// Makes the application and runs the tests. The moc output is included after it because the test
// class is declared in this .cpp file.
QTEST_MAIN(velmora::MainFrameTest)
#include "main_frame_test.moc"
