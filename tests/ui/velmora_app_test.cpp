/*
 * Starts the program object as main would, with different arguments, loaders, folders and stored
 * settings, and checks whether start-up succeeds and what it tells the user. InitInstance returns
 * false when the program must end, and the reason is read from the modal script's messages and,
 * for a failed world load, from the error stream as well. The settings move and the search for the
 * world folder are also tested directly on temporary files. Each test builds its script before the
 * program, so that dialogs raised during start-up are caught.
 */
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <cstdio>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "app/velmora_app.hpp"
#include "app/world_location.hpp"
#include "app_base/settings_migration.hpp"
#include "modal_script.hpp"
#include "test_city.hpp"
#include "test_program.hpp"
#include "test_world.hpp"
#include "ui/status_bar.hpp"
#include "velmora/version.hpp"

namespace velmora {

namespace {

// Collects what is written to the standard error stream while it lives.
class StderrCapture {
  public:
    // Works on the file descriptor, so it catches output however it was written, through stdio or
    // not. The flush first sends text already buffered to the old stream, keeping it out of the
    // capture.
    StderrCapture() {
        m_file.open();
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { Restore(); }
    // Ends the capture, so output after the first call goes to the real stream again. The seek is
    // needed because the duplicated descriptor shares its position with m_file, which the writing
    // has moved to the end.
    QString Text() {
        Restore();
        m_file.seek(0);
        return QString::fromUtf8(m_file.readAll());
    }

  private:
    void Restore() {
        if (m_saved >= 0) {
            // Buffered text has to reach the file before the descriptor is switched back, or it
            // would come out on the real stream.
            std::fflush(stderr);
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
            // Marks the stream as restored, so the destructor does nothing after Text and the
            // descriptor is not closed twice.
            m_saved = -1;
        }
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

class VelmoraAppTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs once before the first test, so each program built here finds Qt's test folders for its
    // standard paths.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void startsUntitledStoppedAndReady() {
        ModalScript script;
        CVelmoraApp app;
        // The empty list stands for a command line without a file, and the loader supplies the
        // city, so no world files are needed.
        QVERIFY(app.InitInstance({}, LoadTestCity));
        CMainFrame* frame = app.MainWindow();
        QVERIFY(frame->isVisible());
        QCOMPARE(ShownTitle(*frame), QStringLiteral("Untitled - Velmora"));
        QCOMPARE(frame->m_statusBar->currentMessage(), QStringLiteral("Ready"));
        QVERIFY(!frame->Controller().IsRunning());
        QCOMPARE(frame->View().Tool(), CVelmoraView::ToolNone);
        QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Velmora"));
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Velmora"));
        QCOMPARE(QCoreApplication::applicationVersion(), QString::fromUtf8(kVersion));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.velmora.Velmora"));
        // The document is unchanged, so closing must succeed without a question; a dialog here
        // would be counted as unexpected just below.
        QVERIFY(frame->close());
        QCOMPARE(script.Unexpected(), 0);
    }

    // Settings move from the old location once: the layout and the recent
    // files come over, what the new location holds already wins, and nothing
    // is read again after the move, so settings removed since stay removed.
    void settingsMoveFromTheOldLocationOnce_data() {
        QTest::addColumn<QVariantMap>("old");
        QTest::addColumn<QVariantMap>("current");
        QTest::addColumn<QVariantMap>("after");
        const QVariantMap layout = {{"window/state", QByteArray("layout")},
                                    {"Recent File List/File1", "/home/a/city.velmora"}};
        QTest::newRow("first start since the move") << layout << QVariantMap() << layout;
        // Both locations hold the same key: the 3.0 already in the new one stays and the old 2.0
        // is not copied.
        QTest::newRow("the new location wins")
            << QVariantMap{{"view/zoom", 2.0}} << QVariantMap{{"view/zoom", 3.0}}
            << QVariantMap{{"view/zoom", 3.0}};
        // The flag in the new location says the move was done, so the old layout is ignored and
        // the result stays empty.
        QTest::newRow("moved before")
            << layout << QVariantMap{{"settings/readOldLocation", true}} << QVariantMap();
        QTest::newRow("nothing old, nothing written")
            << QVariantMap() << QVariantMap() << QVariantMap();
    }
    void settingsMoveFromTheOldLocationOnce() {
        QFETCH(QVariantMap, old);
        QFETCH(QVariantMap, current);
        QFETCH(QVariantMap, after);
        QTemporaryDir dir;
        QSettings oldSettings(dir.filePath(QStringLiteral("old.conf")), QSettings::IniFormat);
        QSettings newSettings(dir.filePath(QStringLiteral("new.conf")), QSettings::IniFormat);
        // The pairs hold pointers because QSettings objects cannot be copied; the values are
        // written into the two objects themselves.
        for (auto [settings, values] :
             {std::pair(&oldSettings, old), std::pair(&newSettings, current)}) {
            for (auto value = values.begin(); value != values.end(); ++value) {
                settings->setValue(value.key(), value.value());
            }
        }
        MigrateSettings(newSettings, oldSettings);
        QVariantMap moved;
        for (const QString& key : newSettings.allKeys()) {
            // The flag is bookkeeping of the move and is left out here, so `after` lists only real
            // settings; the last check covers the flag.
            if (key != QLatin1String("settings/readOldLocation")) {
                moved[key] = newSettings.value(key);
            }
        }
        QCOMPARE(moved, after);
        // The flag must be set if there was something to move or if it was there before. With both
        // locations empty it stays unset, so a start with nothing to move writes nothing.
        QCOMPARE(newSettings.value(QStringLiteral("settings/readOldLocation")).toBool(),
                 !old.isEmpty() || current.contains(QStringLiteral("settings/readOldLocation")));
    }

    // The program keeps its settings under ~/.config/Velmora/ and takes the
    // old location's with it as it starts.
    void startTakesTheOldSettings() {
        // Earlier tests start the program too and may have left settings or the flag in the new
        // location; either could keep the old entry from coming over.
        QSettings(QString::fromUtf8(kSettingsOrganisation), QStringLiteral("Velmora")).clear();
        QSettings old(QString::fromUtf8(kOldSettingsOrganisation), QStringLiteral("Velmora"));
        old.setValue(QStringLiteral("Recent File List/File1"),
                     QStringLiteral("/home/a/city.velmora"));
        // Writes the entry to disk before the program starts and looks for it.
        old.sync();
        ModalScript script;
        CVelmoraApp app;
        QVERIFY(app.InitInstance({}, LoadTestCity));
        // A QSettings made without arguments uses the organisation and application names the
        // program has set, so this shows where its own settings go.
        QVERIFY(QSettings().fileName().endsWith(QStringLiteral("/Velmora/Velmora.conf")));
        QCOMPARE(QSettings().value(QStringLiteral("Recent File List/File1")).toString(),
                 QStringLiteral("/home/a/city.velmora"));
        QCOMPARE(script.Unexpected(), 0);
    }

    // Without world files the program ends before any window shows, and says
    // why in a message box and on the error stream.
    void loadErrorEndsStartUp() {
        QTemporaryDir empty;
        const QString previous = QDir::currentPath();
        // The working folder is one of the places searched for a world, so an empty one makes sure
        // nothing is found there.
        QDir::setCurrent(empty.path());
        ModalScript script;
        CVelmoraApp app;
        StderrCapture capture;
        // No loader is passed, so the program uses its default one, which needs world files.
        const bool started = app.InitInstance({});
        // The stream and the working folder are both put back before the first check, as a failed
        // check returns at once and would leave the next tests in a deleted folder.
        const QString errors = capture.Text();
        QDir::setCurrent(previous);

        QVERIFY(!started);
        QVERIFY(!app.MainWindow());
        QCOMPARE(script.Messages().size(), 1);
        const QString message = script.Messages().first();
        QVERIFY2(message.startsWith(QStringLiteral("Failed to create empty document.\n")),
                 qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("World.txt")), qPrintable(message));
        // It names where it looked: the working folder and the bundled city's,
        // which is not installed beside the test program.
        QVERIFY2(message.contains(empty.path()), qPrintable(message));
        QVERIFY2(message.contains(BundledWorldFolder()), qPrintable(message));
        // The error stream gets the same text as the message box plus a line end, and nothing
        // else.
        QCOMPARE(errors, message + QLatin1Char('\n'));
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            QVERIFY(!window->isVisible());
        }
    }

    // The working folder's world comes first, the bundled city second.
    void findsTheWorldFolder_data() {
        QTest::addColumn<bool>("workingHasWorld");
        QTest::addColumn<bool>("bundledHasWorld");
        QTest::addColumn<QString>("found");
        QTest::newRow("both") << true << true << QStringLiteral("working");
        QTest::newRow("working only") << true << false << QStringLiteral("working");
        QTest::newRow("bundled only") << false << true << QStringLiteral("bundled");
        QTest::newRow("neither") << false << false << QString();
    }
    void findsTheWorldFolder() {
        QFETCH(bool, workingHasWorld);
        QFETCH(bool, bundledHasWorld);
        QFETCH(QString, found);
        QTemporaryDir root;
        const QDir dir(root.path());
        for (const auto& [name, hasWorld] :
             {std::pair(QStringLiteral("working"), workingHasWorld),
              std::pair(QStringLiteral("bundled"), bundledHasWorld)}) {
            QVERIFY(dir.mkdir(name));
            QFile list(dir.filePath(name + QStringLiteral("/World.txt")));
            // Opening for writing creates an empty file, and only where the row asks for one.
            // Finding a folder thus depends on World.txt being there, not on what it holds.
            QVERIFY(!hasWorld || list.open(QIODevice::WriteOnly));
        }
        const QString working = dir.filePath(QStringLiteral("working"));
        const QString bundled = dir.filePath(QStringLiteral("bundled"));
        try {
            QCOMPARE(FindWorldFolder(working, bundled), dir.filePath(found));
            // With neither world present the call has to throw; reaching this line in that row is
            // a failure.
            QVERIFY(!found.isEmpty());
        } catch (const std::runtime_error& error) {
            // An exception is right only in the row without any world, and its message must name
            // the file and both folders searched.
            QVERIFY(found.isEmpty());
            const QString message = QString::fromUtf8(error.what());
            QVERIFY2(message.contains(QStringLiteral("World.txt")) && message.contains(working) &&
                         message.contains(bundled),
                     qPrintable(message));
        }
    }

    void opensAFileNamedOnTheCommandLine() {
        QTemporaryDir dir;
        WriteTestWorld(dir.path().toStdString());
        ModalScript script;
        CVelmoraApp app;
        // The file on the command line takes precedence over the loader, whose city would have
        // left the title at "Untitled".
        QVERIFY(app.InitInstance({dir.filePath(QStringLiteral("World.txt"))}, LoadTestCity));
        // The title shows the name of the folder that holds World.txt, not of the file: for a
        // folder "abc" it is "abc - Velmora".
        QCOMPARE(ShownTitle(*app.MainWindow()),
                 QDir(dir.path()).dirName() + QStringLiteral(" - Velmora"));
        QVERIFY(script.Messages().isEmpty());
    }

    void unreadableCommandLineFileEndsStartUp() {
        ModalScript script;
        CVelmoraApp app;
        QVERIFY(!app.InitInstance({QStringLiteral("/nonexistent/velmora/file")}, LoadTestCity));
        QCOMPARE(script.Messages().size(), 1);
        // Unlike after a failed first load, the main window exists here, because the test city had
        // loaded before the file was opened; it must just never have been shown.
        QVERIFY(!app.MainWindow()->isVisible());
    }

    // Opening any of these would block for a writer or read without end;
    // ctest's time limit fails the test if one hangs.
    void refusesCommandLineFilesThatAreNotRegularFiles_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("named pipe") << "pipe"
                                    << "it is a named pipe";
        QTest::newRow("folder") << "folder"
                                << "it is a folder";
        // The link has to be followed: the reason names the kind of the target, /dev/zero, not the
        // link.
        QTest::newRow("link to an endless device") << "zero"
                                                   << "it is a character device";
    }
    void refusesCommandLineFilesThatAreNotRegularFiles() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("street.map"));
        if (kind == QLatin1String("pipe")) {
            // mkfifo takes a path in the file system's own encoding, hence encodeName. Nothing
            // opens the pipe for writing, so a program that opened it to read would wait for good.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        }
        ModalScript script;
        CVelmoraApp app;
        QVERIFY(!app.InitInstance({path}, LoadTestCity));
        QCOMPARE(script.Messages().size(), 1);
        // The reason must match the kind of file, so a general failure to open is not enough to
        // pass.
        QVERIFY2(script.Messages().first().contains(reason), qPrintable(script.Messages().first()));
    }
};

} // namespace velmora

// Supplies main with the one application object Qt allows, so CVelmoraApp runs inside it and the
// tests share it.
QTEST_MAIN(velmora::VelmoraAppTest)
#include "velmora_app_test.moc"
