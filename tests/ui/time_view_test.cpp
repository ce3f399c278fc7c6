/*
 * Drives a real main frame on the test city and checks zooming, stepping, timed runs, the status
 * panes, the light strip and video recording. A fresh program is built before a test, together
 * with a script that answers the modal dialogs the test expects. The tests of run speed swap the
 * controller's clock for a counter and send timer events by hand, so their step counts do not
 * depend on the machine; the run-to-step, light strip and recording tests let the real timer run.
 */
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimerEvent>
#include <QWheelEvent>
#include <algorithm>
#include <memory>

#include "app_base/resource_ids.hpp"
#include "app_base/velmora_doc.hpp"
#include "modal_script.hpp"
#include "render/overview_marks.hpp"
#include "test_city.hpp"
#include "test_program.hpp"
#include "ui/city_panels.hpp"
#include "ui/light_strip.hpp"
#include "ui/main_frame.hpp"
#include "ui/recording.hpp"
#include "ui/sim_status_panes.hpp"
#include "ui/status_bar.hpp"
#include "ui/time_controls.hpp"

namespace velmora {

namespace {

// Zoom factors by name; "fit" is the smallest, where the whole city shows.
double ZoomFor(const QString& name, const CVelmoraView& view) {
    return name == QStringLiteral("fit") ? view.MinZoom() : name.toDouble();
}

} // namespace

class TimeViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestProgram> m_program;
    std::unique_ptr<ModalScript> m_script;

    CMainFrame& Frame() { return m_program->frame; }
    CVelmoraView& View() { return m_program->frame.View(); }
    // Each call marks the world as changed, even for a plain read, so the next repaint takes a new
    // frame.
    CWorld& World() { return WorldForTest(m_program->document.m_simulation); }
    CSimulationController& Controller() { return Frame().Controller(); }
    CSimStatusPanes& Panes() { return Frame().Panes(); }

    // Leaves `car` as the one car a click can hit, at `at` in map pixels. Call it after the zoom,
    // scroll and tool are set and right before the click, because a repaint puts the real
    // positions back.
    void PlaceCar(int car, const QPoint& at) {
        for (CCar& each : World().m_cars) {
            each.m_drawX = CCar::kNotDrawn;
        }
        World().m_cars[car].m_drawX = at.x();
        World().m_cars[car].m_drawY = at.y();
    }
    void ClickMap(const QPoint& map) {
        QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, View().FromMap(map));
    }
    // The controller runs on a clock of the test's, and its timer's ticks
    // come by hand, at a time on that clock, never before the last tick ended.
    int64_t m_now = 0;
    // Call this before the run starts. The test object outlives a single test, so m_now goes back
    // to 0 here; the lambda reads it afresh at each call.
    void UseTestClock() {
        m_now = 0;
        Controller().SetClock([this] { return m_now; });
    }
    // Sends a timer event under the id of the controller's running timer. sendEvent() delivers at
    // once, so the steps are done on return. If they moved m_now to 120 and the next tick is due
    // at 100, that tick runs at 120.
    void TickAt(int64_t at) {
        m_now = std::max(m_now, at);
        QTimerEvent tick(Controller().TimerId());
        QCoreApplication::sendEvent(&Controller(), &tick);
    }

  private slots:
    // File dialogs remember their folder in the settings, which a test keeps
    // away from the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        m_script = std::make_unique<ModalScript>();
        m_program = std::make_unique<TestProgram>();
        Frame().resize(640, 480);
        Frame().show();
        QVERIFY(QTest::qWaitForWindowExposed(&Frame()));
    }
    void cleanup() {
        // Both counts must be zero, so a test has to announce a dialog with Expect() before the
        // action that opens it, and the dialog must then really come.
        QCOMPARE(m_script->Unexpected(), 0);
        QCOMPARE(m_script->Pending(), 0);
        m_program.reset();
        m_script.reset();
    }

    // Every tool acts on what lies under the pointer at every zoom, the view
    // scrolled away from its corner.
    void toolsHitAtEveryZoom_data() {
        QTest::addColumn<QString>("zoom");
        QTest::addColumn<int>("tool");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<bool>("hit");
        for (const char* zoom : {"fit", "1", "2", "4"}) {
            for (int tool : {ID_REMOVE_CAR, ID_ADD_CAR}) {
                const char* name = tool == ID_REMOVE_CAR ? "remove" : "add";
                QTest::addRow("%s at %s, on it", name, zoom)
                    << zoom << tool << QPoint(0, 0) << true;
                // (12, -16) is 20 map pixels long and (-18, 24) is 30, on either side of the 25
                // pixel hit radius. The 5 pixels to spare absorb the rounding at the fit zoom,
                // where one screen pixel covers more than one map pixel.
                QTest::addRow("%s at %s, 20 px off", name, zoom)
                    << zoom << tool << QPoint(12, -16) << true;
                QTest::addRow("%s at %s, 30 px off", name, zoom)
                    << zoom << tool << QPoint(-18, 24) << false;
            }
        }
    }
    void toolsHitAtEveryZoom() {
        QFETCH(QString, zoom);
        QFETCH(int, tool);
        QFETCH(QPoint, offset);
        QFETCH(bool, hit);
        const Junction& target = World().m_junctions[4];
        const QPoint centre(target.x, target.y);
        View().SetZoom(ZoomFor(zoom, View()));
        View().CentreOn(centre + QPoint(40, 30));
        Frame().Action(tool)->trigger();
        // Car 5 goes on the junction's own centre, so the same click tests the remove tool on the
        // car and the add tool on the junction.
        PlaceCar(5, centre);
        ClickMap(centre + offset);
        // From nine cars, a hit leaves 8 with the remove tool and 10 with the add tool; a miss
        // leaves 9.
        const int expected = tool == ID_REMOVE_CAR ? (hit ? 8 : 9) : (hit ? 10 : 9);
        QCOMPARE(World().m_cars.size(), expected);
    }

    // Ctrl and the wheel zoom about the pointer: the map point under it stays.
    void wheelZoomKeepsThePointUnderThePointer() {
        const QPoint pointer(200, 150);
        const QPoint before = View().ToMap(pointer);
        QWheelEvent wheel(pointer, View().viewport()->mapToGlobal(pointer), {}, {0, 120},
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(View().viewport(), &wheel);
        QCOMPARE(View().Zoom(), CVelmoraView::kZoomStep);
        const QPoint after = View().ToMap(pointer);
        QVERIFY2((after - before).manhattanLength() <= 1, "the point under the pointer moved");
    }

    void zoomStaysBetweenFitAndFourTimes() {
        for (int i = 0; i < 20; ++i) {
            Frame().Action("zoom.in")->trigger();
        }
        QCOMPARE(View().Zoom(), CVelmoraView::kMaxZoom);
        QVERIFY(Panes().Simulation()->text().endsWith(QStringLiteral("  ·  400%")));
        Frame().Action("zoom.fit")->trigger();
        QCOMPARE(View().Zoom(), View().MinZoom());
        QVERIFY(View().MinZoom() < 1.0);
        // The product is 0 as soon as one of the two bars has no range left, whichever side of the
        // map limits the fit.
        QCOMPARE(View().horizontalScrollBar()->maximum() * View().verticalScrollBar()->maximum(),
                 0);
        Frame().Action("zoom.out")->trigger();
        QCOMPARE(View().Zoom(), View().MinZoom());
        Frame().Action("zoom.actual")->trigger();
        QCOMPARE(View().Zoom(), 1.0);
    }

    void stepRunsOneStepOnlyWhileStopped() {
        QAction* step = Frame().Action("time.step");
        step->trigger();
        step->trigger();
        QCOMPARE(World().StepNumber(), 2);
        QCOMPARE(Panes().Simulation()->text(),
                 QStringLiteral("Stopped  ·  Step 2  ·  9 cars  ·  1×  ·  100%"));
        Frame().Action(ID_PLAY)->trigger();
        QVERIFY(!step->isEnabled());
        QVERIFY(Panes().Simulation()->text().startsWith(QStringLiteral("Running")));
        Frame().Action(ID_STOP)->trigger();
        QVERIFY(step->isEnabled());
        QVERIFY(Panes().Simulation()->text().startsWith(QStringLiteral("Stopped")));
    }

    // A run keeps to its speed by the clock: a late tick takes the steps of
    // every frame it skipped, an early one those of its own frame; 4x and 8x
    // take more steps per frame, not a shorter timer.
    void skippedFramesKeepTheStepCount_data() {
        QTest::addColumn<int>("speed");
        QTest::addColumn<QList<int>>("ticks");
        QTest::addColumn<int>("steps");
        QTest::newRow("1x, every frame") << 2 << QList<int>{50, 100, 150, 200} << 4;
        QTest::newRow("1x, a timer a little early") << 2 << QList<int>{48, 97, 149} << 3;
        // A frame at 1x lasts 50 ms. The tick at 50 takes 1 step and the one at 250 the other 4,
        // which makes 5.
        QTest::newRow("1x, three frames skipped") << 2 << QList<int>{50, 250} << 5;
        QTest::newRow("0.25x, frames skipped") << 0 << QList<int>{200, 1000} << 5;
        // 400 ms are 8 frames of 50 ms with 4 steps each: 32.
        QTest::newRow("4x, one late tick") << 4 << QList<int>{400} << 32;
        // 1000 ms are 20 frames with 8 steps each, 160 in total, however the earlier ticks fell.
        QTest::newRow("8x, uneven ticks") << 5 << QList<int>{50, 130, 300, 1000} << 160;
    }
    void skippedFramesKeepTheStepCount() {
        QFETCH(int, speed);
        QFETCH(QList<int>, ticks);
        QFETCH(int, steps);
        UseTestClock();
        Frame().Action("time.speed." + std::to_string(speed))->trigger();
        QCOMPARE(Frame().TimeControls().SpeedBox()->currentIndex(), speed);
        QVERIFY(Panes().Simulation()->text().contains(
            QString::fromUtf8(velmora::kSimSpeeds[speed].label)));
        // The clock must be in place before Play. No event loop turns between Play and Stop, so
        // the real timer adds no ticks to those sent by hand.
        Frame().Action(ID_PLAY)->trigger();
        QVERIFY(Controller().TimerId() > 0);
        for (int at : ticks) {
            TickAt(at);
        }
        Frame().Action(ID_STOP)->trigger();
        QCOMPARE(World().StepNumber(), steps);
    }

    // When the steps take longer than the speed allows, the run lets the
    // missed ones go rather than owe them, and the status bar says what rate
    // it really achieves; a run that keeps up shows the speed alone.
    void statusBarShowsTheRealRateWhenBehind_data() {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("stepMs");
        QTest::addColumn<QString>("shown");
        // At 70 ms a step, 1000 / 70 gives 14 whole steps a second, fewer than the 20 that 1x asks
        // for.
        QTest::newRow("1x, steps of 70 ms") << 2 << 70 << QStringLiteral("1× · 14 steps/s");
        QTest::newRow("8x, steps of 10 ms") << 5 << 10 << QStringLiteral("8× · 80 steps/s");
        QTest::newRow("1x, steps of 10 ms") << 2 << 10 << QStringLiteral("1×");
    }
    void statusBarShowsTheRealRateWhenBehind() {
        QFETCH(int, speed);
        QFETCH(int, stepMs);
        QFETCH(QString, shown);
        UseTestClock();
        // This is the load: when Stepped is emitted the clock moves on by stepMs, as if the step
        // had taken that long.
        connect(&Controller(), &CSimulationController::Stepped, this,
                [this, stepMs] { m_now += stepMs; });
        Controller().SetSpeed(speed);
        Controller().Play();
        const int period = velmora::kSimSpeeds[speed].periodMs;
        for (int at = period; at < 3000; at += period) {
            TickAt(at);
        }
        const QString text = Panes().Simulation()->text();
        QVERIFY2(text.contains(QStringLiteral("  ·  %1  ·  ").arg(shown)), qPrintable(text));
        QCOMPARE(Controller().IsBehind(), shown.contains(QStringLiteral("steps/s")));
        // The run is not owed the steps it let go: without the load, the next
        // tick takes those of the few frames since the last one began.
        const int64_t before = World().StepNumber();
        disconnect(&Controller(), &CSimulationController::Stepped, this, nullptr);
        TickAt(m_now + period);
        QVERIFY(World().StepNumber() - before <= 3 * velmora::kSimSpeeds[speed].stepsPerTick);
        Controller().Stop();
        QVERIFY(!Panes().Simulation()->text().contains(QStringLiteral("steps/s")));
    }

    void runToStepStopsThere() {
        m_script->Expect([](QDialog& dialog) {
            auto& input = dynamic_cast<QInputDialog&>(dialog);
            input.setIntValue(137);
            return int(QDialog::Accepted);
        });
        Frame().Action("time.runToStep")->trigger();
        QVERIFY(Controller().IsRunning());
        // At one step per 50 ms frame, 137 steps take 6.85 s, longer than the 5 s that QTRY_VERIFY
        // waits by default, so the limit is 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(!Controller().IsRunning(), 10000);
        QCOMPARE(World().StepNumber(), 137);
        QVERIFY(Panes().Simulation()->text().contains(QStringLiteral("Step 137")));
    }

    // Every step lands in the strip while it shows, however many steps a
    // tick runs; hidden, it holds nothing.
    void lightStripRecordsEveryStep() {
        velmora::CLightStrip& strip = Frame().Panels().LightStrip();
        // Step 1 runs with the dock hidden and must not be recorded, so the strip's count begins
        // with step 2.
        Frame().Action("time.step")->trigger();
        QCOMPARE(strip.StepsRecorded(), 0);
        Frame().Panels().LightDock()->show();
        QVERIFY(strip.isVisible());
        std::vector<std::vector<QRgb>> history;
        for (int step = 0; step < 40; ++step) {
            Frame().Action("time.step")->trigger();
            std::vector<QRgb> colours;
            for (const Junction& j : World().m_junctions) {
                colours.push_back(velmora::COverviewMarks::LightColour(j));
            }
            history.push_back(colours);
        }
        // The timer runs steps 42 to 46: 5 more on top of the 40 single ones, 45 in all.
        Controller().RunToStep(46);
        QTRY_VERIFY(!Controller().IsRunning());
        QCOMPARE(strip.StepsRecorded(), 45);
        // Age 0 is the newest step, 46. Age 5 is step 41, kept in history[39], and age 44 is step
        // 2, in history[0]. Ages 0 to 4 belong to the timed run, for which no colours were noted.
        for (int age = 5; age < 45; ++age) {
            for (int j = 0; j < static_cast<int>(World().m_junctions.size()); ++j) {
                QCOMPARE(strip.CellColour(j, age), history[44 - age][j]);
            }
        }
        // Had the lights kept their colours throughout, the comparison above would pass even with
        // the steps out of order.
        QVERIFY(history.front() != history.back());
    }

    void panesShowCarsAndTheMapPointAtAnyZoom() {
        QVERIFY(Panes().Simulation()->text().contains(QStringLiteral("  9 cars  ")));
        // Zoom and scroll make map and view coordinates differ, so the map pane cannot pass with
        // the pointer's raw position, which the status bar message must still show.
        View().SetZoom(2.0);
        View().horizontalScrollBar()->setValue(30);
        QTest::mouseMove(View().viewport(), QPoint(50, 40));
        const QPoint map = View().ToMap(QPoint(50, 40));
        QCOMPARE(Panes().MapPoint()->text(),
                 QStringLiteral("Map %1, %2").arg(map.x()).arg(map.y()));
        QCOMPARE(Frame().m_statusBar->currentMessage(), QStringLiteral("X 50  Y 40"));
    }

    void recordsWhatTheViewShows() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("clip.mp4"));
        m_script->Expect([path](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).selectFile(path);
            return int(QDialog::Accepted);
        });
        QAction* record = Frame().Action("record.video");
        record->trigger();
        QVERIFY(record->isChecked());
        QVERIFY(Frame().Recording().Mark()->isVisible());
        Frame().Action(ID_PLAY)->trigger();
        QTest::qWait(400);
        record->trigger();
        QVERIFY(!Frame().Recording().Mark()->isVisible());
        QVERIFY(QFileInfo(path).size() > 0);
        QCOMPARE(m_script->Messages(), QStringList());
    }

    // A recording that fails, as it runs or as it ends, says why and leaves
    // no partial video: the older video of that name stays as it was. A
    // stand-in for ffmpeg fails on cue; $out is the file it is to write.
    void aFailedRecordingLeavesNoPartialVideo_data() {
        QTest::addColumn<QString>("ffmpeg");
        QTest::addColumn<QString>("message");
        // Exits without reading its input, so the failure comes while the recording runs.
        QTest::newRow("ffmpeg quits")
            << "printf x > \"$out\"; echo 'fake: cannot encode' >&2; exit 1"
            << "Recording stopped.\n%1: ffmpeg failed (exit status 1): fake: cannot encode";
        // Reads its input to the end first, so it fails when the recording is stopped and the
        // input closes.
        QTest::newRow("ffmpeg fails at the end")
            << "cat > /dev/null; printf x > \"$out\"; echo 'fake: bad' >&2; exit 1"
            << "The video could not be completed.\n%1: ffmpeg failed (exit status 1): fake: bad";
    }
    void aFailedRecordingLeavesNoPartialVideo() {
        QFETCH(QString, ffmpeg);
        QFETCH(QString, message);
        QTemporaryDir programs;
        QFile program(programs.filePath(QStringLiteral("ffmpeg")));
        QVERIFY(program.open(QIODevice::WriteOnly));
        // The loop leaves the last argument in $out, and the expansion strips a leading file: from
        // it, so file:/a/clip.mp4 becomes /a/clip.mp4.
        program.write("#!/bin/sh\nfor out; do :; done\nout=${out#file:}\n" + ffmpeg.toUtf8() +
                      "\n");
        // The script must be closed before it runs: Linux refuses to execute a file still open for
        // writing.
        program.close();
        program.setPermissions(QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", programs.path().toLocal8Bit() + ":" + path);

        QTemporaryDir folder;
        const QString video = folder.filePath(QStringLiteral("clip.mp4"));
        QFile old(video);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old video");
        old.close();
        m_script->Expect([video](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).selectFile(video);
            return int(QDialog::Accepted);
        });
        QAction* record = Frame().Action("record.video");
        record->trigger();
        QTest::qWait(400);
        // In the first case the recording may have stopped by itself; triggering the action again
        // would then start a new one.
        if (record->isChecked()) {
            record->trigger();
        }
        // Restored before the checks below, since a failed one leaves the function at once and
        // later tests would inherit the path.
        qputenv("PATH", path);
        QTRY_COMPARE(m_script->Messages(), QStringList{message.arg(video)});
        QVERIFY(!record->isChecked());
        // Hidden files are listed too, so a temporary file under a dotted name would be found.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("clip.mp4")});
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old video"));
    }
};

} // namespace velmora

// The class uses Q_OBJECT inside a source file, so moc's output has to be included here, after the
// class.
QTEST_MAIN(velmora::TimeViewTest)
#include "time_view_test.moc"
