#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <cmath>

#include "import/import_options.hpp"
#include "modal_script.hpp"
#include "ui/import_dialog.hpp"
#include "ui/street_preview_widget.hpp"

namespace velmora {

namespace {

// The folder comes from a macro set at build time, which has to expand to a string literal for
// QStringLiteral to accept it.
QString DataFile(const char* name) {
    return QDir(QStringLiteral(VELMORA_IMPORT_DATA)).filePath(QString::fromUtf8(name));
}

// Compares the whole label, including the & that marks the shortcut key, and gives null when no
// button matches. Callers use the result at once, so a label changed in the dialog has to change
// here as well.
QPushButton* Button(const CImportDialog& dialog, const QString& text) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

// The label is found by its object name, not its position, so the dialog must keep the name
// "stage" on it.
QString Stage(const CImportDialog& dialog) {
    return dialog.findChild<QLabel*>(QStringLiteral("stage"))->text();
}

// A file that cannot be opened reads as an empty string, so a missing file also fails a comparison
// with expected text.
QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// An import that reports progress until it is told to stop, as a long one
// would; what it was given is kept.
struct EndlessImport {
    // Counted on the import's thread and read on the test's, hence atomic.
    std::atomic<int> reports{0};

    // The function returned holds a pointer to this object, so the object must outlive any dialog
    // using it. The tests declare it before the dialog, which makes it go last.
    CImportDialog::ImportFunction Function() {
        return [this](const QString&, const osm::ImportOptions&, const QString&,
                      const osm::ProgressCallback& progress) -> osm::ImportReport {
            // The callback's answer decides whether to go on: false ends the loop. The fraction
            // 0.3 is what the progress bar shows as 30.
            while (progress({0.3, "reading the streets"})) {
                ++reports;
                QThread::msleep(5);
            }
            // Reached only once the callback has said stop. The exception takes the place of a
            // report, so this import never ends in success.
            throw osm::ImportCancelled();
        };
    }
};

} // namespace

class ImportDialogTest : public QObject {
    Q_OBJECT

  private slots:
    // Without a touch the options are the importer's defaults; the folder
    // follows the file, named after it, until the user picks one.
    void startsWithTheImportersDefaults() {
        CImportDialog dialog;
        const osm::ImportOptions options = dialog.Options();
        // Comparing with a fresh options object instead of literal values keeps the test valid
        // when the importer's defaults change, as long as the dialog follows them.
        const osm::ImportOptions defaults;
        QVERIFY(!options.box);
        QCOMPARE(options.roadClasses, defaults.roadClasses);
        QCOMPARE(options.pixelsPerMetre, defaults.pixelsPerMetre);
        QCOMPARE(options.mergeMetres, defaults.mergeMetres);
        QCOMPARE(options.sceneSeed, defaults.sceneSeed);
        QVERIFY(!Button(dialog, QStringLiteral("&Import"))->isEnabled());

        dialog.SetSourceFile(QStringLiteral("/maps/old town.osm.pbf"));
        // Both endings are dropped, not only the last: "old town.osm.pbf" gives "old town", beside
        // the source file.
        QCOMPARE(dialog.WorldFolder(), QStringLiteral("/maps/old town"));
        QVERIFY(Button(dialog, QStringLiteral("&Import"))->isEnabled());
        dialog.SetWorldFolder(QStringLiteral("/worlds/here"));
        dialog.SetSourceFile(QStringLiteral("/maps/river.osm.bz2"));
        // Had the user's folder not been kept, the second file would have changed it to
        // /maps/river.
        QCOMPARE(dialog.WorldFolder(), QStringLiteral("/worlds/here"));
    }

    void theControlsGiveTheOptions() {
        CImportDialog dialog;
        auto* box = dialog.findChild<QGroupBox*>();
        box->setChecked(true);
        // The edges are told apart only by their place among the group's children, so the dialog
        // must create them in the order of the values below.
        const QList<QDoubleSpinBox*> degrees = box->findChildren<QDoubleSpinBox*>();
        QCOMPARE(degrees.size(), 4);
        const double values[] = {13.1, 52.4, 13.2, 52.5}; // west, south, east, north
        for (int i = 0; i < 4; ++i) {
            degrees[i]->setValue(values[i]);
        }
        auto* classes = dialog.findChild<QListWidget*>();
        // Sets each row one way or the other, so the result does not depend on which classes start
        // out checked.
        for (int row = 0; row < classes->count(); ++row) {
            const bool keep = classes->item(row)->text() == QLatin1String("residential") ||
                              classes->item(row)->text() == QLatin1String("service");
            classes->item(row)->setCheckState(keep ? Qt::Checked : Qt::Unchecked);
        }
        const osm::ImportOptions options = dialog.Options();
        QVERIFY(options.box);
        QCOMPARE(options.box->west, 13.1);
        QCOMPARE(options.box->south, 52.4);
        QCOMPARE(options.box->east, 13.2);
        QCOMPARE(options.box->north, 52.5);
        // Vectors compare in order, so residential has to come before service in the options too.
        QCOMPARE(options.roadClasses, (std::vector<std::string>{"residential", "service"}));
    }

    // Choosing a file shows its streets; the box starts around them all and
    // is drawn over them as the user narrows it.
    void previewShowsTheStreetsAndTheBox() {
        CImportDialog dialog;
        dialog.show();
        // The spy must exist before the file is set, or an early signal would go unrecorded.
        QSignalSpy ended(&dialog, &CImportDialog::PreviewEnded);
        dialog.SetSourceFile(DataFile("neighbourhood.osm"));
        QVERIFY(ended.wait(60000));
        QCOMPARE(ended.first().first().toBool(), true);
        auto* preview = dialog.findChild<CStreetPreviewWidget*>();
        const osm::StreetPreview& streets = preview->Streets();
        QVERIFY(streets.streets.size() > 10);
        // Half a pixel of slack on each side lets points on the very edge of the extent be placed
        // on the widget's border despite rounding.
        const QRectF inside = QRectF(preview->rect()).adjusted(-0.5, -0.5, 0.5, 0.5);
        for (const auto& line : streets.streets) {
            for (const osm::GeoPoint& point : line) {
                QVERIFY(inside.contains(preview->Place(point)));
            }
        }
        QVERIFY(!preview->Box());
        dialog.findChild<QGroupBox*>()->setChecked(true);
        const osm::GeoBox box = *dialog.Options().box;
        // The starting box lies just outside the streets, by less than 2e-7 degrees, about two
        // centimetres of latitude, so streets on its western and northern edges still fall inside.
        QVERIFY(box.west < streets.extent.west && box.west > streets.extent.west - 2e-7);
        QVERIFY(box.north > streets.extent.north && box.north < streets.extent.north + 2e-7);
        const QList<QDoubleSpinBox*> edges =
            dialog.findChild<QGroupBox*>()->findChildren<QDoubleSpinBox*>();
        edges[2]->setValue((box.west + box.east) / 2); // east
        QVERIFY(preview->Box());
        QCOMPARE(preview->Box()->east, dialog.Options().box->east);
        // Both points share a latitude, so only the longitude moves them: the narrowed east edge
        // must be drawn left of the streets' own.
        QVERIFY(preview->Place({preview->Box()->east, box.north}).x() <
                preview->Place({streets.extent.east, box.north}).x());
    }

    // A drag across the preview draws the box: the edges take the points
    // under the corners and the import keeps only what lies inside; a mere
    // click changes nothing.
    void aBoxIsDrawnOnThePreview() {
        CImportDialog dialog;
        dialog.show();
        QSignalSpy ended(&dialog, &CImportDialog::PreviewEnded);
        dialog.SetSourceFile(DataFile("neighbourhood.osm"));
        QVERIFY(ended.wait(60000));
        auto* preview = dialog.findChild<CStreetPreviewWidget*>();
        const osm::GeoBox& extent = preview->Streets().extent;
        // Turns fractions of the streets' extent into a widget pixel. Down is subtracted from
        // north because latitude falls as the screen's y grows.
        const auto at = [&](double across, double down) {
            return preview
                ->Place({extent.west + across * (extent.east - extent.west),
                         extent.north - down * (extent.north - extent.south)})
                .toPoint();
        };
        const QPoint from = at(0.25, 0.3);
        const QPoint to = at(0.7, 0.8);
        // The expected corners are read back from the rounded pixels, not from the fractions, so
        // rounding to a pixel does not count as an error.
        const osm::GeoPoint northWest = preview->PointAt(from);
        const osm::GeoPoint southEast = preview->PointAt(to);
        // The click has to come before the drag, while there is still no box that could hide a
        // change.
        QTest::mouseClick(preview, Qt::LeftButton, {}, from);
        QVERIFY(!dialog.Options().box);
        // The drag runs backwards, from the south-east corner to the north-west, so the dialog
        // must sort the corners itself and not take the press as north-west.
        QTest::mousePress(preview, Qt::LeftButton, {}, to);
        QTest::mouseMove(preview, (from + to) / 2);
        QTest::mouseRelease(preview, Qt::LeftButton, {}, from);
        QVERIFY(dialog.findChild<QGroupBox*>()->isChecked());
        const osm::GeoBox box = *dialog.Options().box;
        QVERIFY(std::abs(box.west - northWest.lon) < 1e-7);
        QVERIFY(std::abs(box.north - northWest.lat) < 1e-7);
        QVERIFY(std::abs(box.east - southEast.lon) < 1e-7);
        QVERIFY(std::abs(box.south - southEast.lat) < 1e-7);
        QCOMPARE(preview->Box()->west, box.west);
        QCOMPARE(preview->Box()->south, box.south);
    }

    // The preview shows the streets of the classes chosen: another choice
    // reads the file again.
    void theClassesChosenAreThePreviewsStreets() {
        CImportDialog dialog;
        dialog.show();
        QSignalSpy ended(&dialog, &CImportDialog::PreviewEnded);
        dialog.SetSourceFile(DataFile("neighbourhood.osm"));
        QVERIFY(ended.wait(60000));
        auto* preview = dialog.findChild<CStreetPreviewWidget*>();
        const std::size_t all = preview->Streets().streets.size();
        auto* classes = dialog.findChild<QListWidget*>();
        const QList<QListWidgetItem*> residential =
            classes->findItems(QStringLiteral("residential"), Qt::MatchExactly);
        QCOMPARE(residential.size(), 1);
        residential.first()->setCheckState(Qt::Unchecked);
        // The new reading has to be under way as soon as the check changes; its end is then caught
        // by the wait below.
        QVERIFY(dialog.IsPreviewing());
        QVERIFY(ended.wait(60000));
        const std::size_t fewer = preview->Streets().streets.size();
        // Above zero shows that streets of other classes remain, so the preview was filtered and
        // not merely emptied.
        QVERIFY(fewer > 0 && fewer < all);
        residential.first()->setCheckState(Qt::Checked);
        QVERIFY(ended.wait(60000));
        QCOMPARE(preview->Streets().streets.size(), all);
    }

    // The real importer on a small neighbourhood: the dialog runs it in the
    // background, shows the report, and Open City accepts with the folder
    // that holds the world and its attribution.
    void importsAndOffersTheCity() {
        // Declared before the dialog, so the directory is removed only after the dialog is gone.
        QTemporaryDir dir;
        CImportDialog dialog;
        dialog.show();
        dialog.SetSourceFile(DataFile("neighbourhood.osm"));
        dialog.SetWorldFolder(dir.filePath(QStringLiteral("town")));
        QSignalSpy ended(&dialog, &CImportDialog::ImportEnded);
        QTest::mouseClick(Button(dialog, QStringLiteral("&Import")), Qt::LeftButton);
        QVERIFY(dialog.IsRunning());
        QVERIFY(!Button(dialog, QStringLiteral("&Import"))->isEnabled());
        QVERIFY(ended.wait(120000));
        QCOMPARE(ended.first().first().toBool(), true);
        QCOMPARE(dialog.findChild<QProgressBar*>()->value(), 100);
        QVERIFY(dialog.ReportText().contains(QStringLiteral("neighbourhood.osm")));
        QCOMPARE(dialog.findChild<QPlainTextEdit*>()->toPlainText(), dialog.ReportText());
        QCOMPARE(dialog.ImportedFolder(), dir.filePath(QStringLiteral("town")));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("town/World.txt"))));
        QVERIFY(ReadText(dir.filePath(QStringLiteral("town/ATTRIBUTION.txt")))
                    .startsWith(QStringLiteral("© OpenStreetMap contributors, ODbL\n")));
        QPushButton* open = Button(dialog, QStringLiteral("&Open City"));
        QVERIFY(open->isVisibleTo(&dialog));
        QTest::mouseClick(open, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // A folder that already holds a world is replaced only when the user
    // agrees; No leaves its files as they were and starts nothing.
    void aWorldInTheFolderIsReplacedOnlyWhenAsked_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("no") << int(QMessageBox::No) << false;
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    }
    void aWorldInTheFolderIsReplacedOnlyWhenAsked() {
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        QFile world(dir.filePath(QStringLiteral("World.txt")));
        QVERIFY(world.open(QIODevice::WriteOnly));
        world.write("a city someone built\n");
        world.close();
        ModalScript script;
        script.Expect([answer](QDialog&) { return answer; });
        EndlessImport import;
        CImportDialog dialog(nullptr, import.Function());
        dialog.SetSourceFile(QStringLiteral("/maps/town.osm"));
        dialog.SetWorldFolder(dir.path());
        dialog.StartImport();
        // Nothing left pending means the question was really asked, in both rows.
        QCOMPARE(script.Pending(), 0);
        QVERIFY(script.Messages().value(0).contains(QStringLiteral("already holds a world")));
        QCOMPARE(dialog.IsRunning(), replaced);
        QCOMPARE(ReadText(world.fileName()), QStringLiteral("a city someone built\n"));
    }

    // Cancel stops the import at its next report and keeps the dialog open;
    // while it runs, the window shows its progress; once nothing runs,
    // Cancel closes.
    void cancelStopsTheImportAndThenCloses() {
        EndlessImport import;
        CImportDialog dialog(nullptr, import.Function());
        dialog.show();
        dialog.SetSourceFile(QStringLiteral("/maps/town.osm"));
        QSignalSpy ended(&dialog, &CImportDialog::ImportEnded);
        dialog.StartImport();
        // Waiting for 30 proves that a report has travelled from the import to the bar before
        // Cancel is pressed.
        QTRY_COMPARE(dialog.findChild<QProgressBar*>()->value(), 30);
        QVERIFY(dialog.IsRunning());
        QPushButton* cancel =
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(ended.wait(10000));
        QCOMPARE(ended.first().first().toBool(), false);
        QVERIFY(!dialog.IsRunning());
        QVERIFY(Stage(dialog).startsWith(QStringLiteral("Cancelled")));
        QVERIFY(!Button(dialog, QStringLiteral("&Open City"))->isVisibleTo(&dialog));
        QVERIFY(Button(dialog, QStringLiteral("&Import"))->isEnabled());
        QVERIFY(dialog.isVisible());
        // The same button now closes the dialog, because nothing is running any more.
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    }

    // A dialog closed while its import runs stops it before it goes.
    void closingStopsARunningImport() {
        EndlessImport import;
        {
            CImportDialog dialog(nullptr, import.Function());
            dialog.SetSourceFile(QStringLiteral("/maps/town.osm"));
            dialog.StartImport();
            // Without this wait the dialog could go before the import had begun, and the test
            // would prove nothing.
            QTRY_VERIFY(import.reports > 0);
        }
        const int reports = import.reports;
        // Reports come about every 5 ms, so an import still alive would add several in this time
        // and change the count.
        QThread::msleep(50);
        QCOMPARE(import.reports.load(), reports);
    }

    // A file the importer refuses: the dialog says so, with the importer's
    // words naming the file, and lets the user try again.
    void aRefusedFileIsExplained() {
        QTemporaryDir dir;
        const QString words = dir.filePath(QStringLiteral("words.osm"));
        QFile file(words);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("these are words, not OpenStreetMap data\n");
        file.close();
        CImportDialog dialog;
        dialog.SetSourceFile(words);
        QSignalSpy ended(&dialog, &CImportDialog::ImportEnded);
        dialog.StartImport();
        QVERIFY(ended.wait(60000));
        QCOMPARE(ended.first().first().toBool(), false);
        QCOMPARE(Stage(dialog), QStringLiteral("Cannot import words.osm."));
        QVERIFY(dialog.findChild<QPlainTextEdit*>()->toPlainText().contains(words));
        // The folder name was derived from words.osm; a refused file must not leave that folder
        // behind.
        QVERIFY(!QDir(dir.filePath(QStringLiteral("words"))).exists());
        QVERIFY(Button(dialog, QStringLiteral("&Import"))->isEnabled());
    }
};

} // namespace velmora

// Supplies main, which creates the application and runs the private slots as tests. The moc
// include has to follow because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(velmora::ImportDialogTest)
#include "import_dialog_test.moc"
