/*
 * Tests the map view and its tools through a real window: clicks go to the viewport, commands are
 * triggered as a user would, and the outcome is read from the world, the status bar or the dialog
 * that opened. Click tests on cars set the drawn positions by hand just before clicking, because
 * hits are judged against where a car was last drawn and a repaint writes those positions anew.
 * Car i of the initial fleet starts at junction i, so the start junctions tell which cars are left
 * after a removal.
 */
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <memory>

#include "app_base/resource_ids.hpp"
#include "app_base/resources.hpp"
#include "app_base/velmora_doc.hpp"
#include "modal_script.hpp"
#include "test_city.hpp"
#include "test_program.hpp"
#include "ui/car_history.hpp"
#include "ui/main_frame.hpp"
#include "ui/selection.hpp"
#include "ui/status_bar.hpp"

namespace velmora {

namespace {

// The order matches the view's tool numbers 1 to 3, which toolToggles relies on when it compares
// `tool` with i + 1.
constexpr int kToolCommands[] = {ID_ADD_CAR, ID_REMOVE_CAR, ID_CAR_INFO};

// A place on the test map far from every junction and road.
const QPoint kQuietSpot(60, 60);

// What the log dialog held when it was shown.
struct ShownLog {
    // The defaults fail the tests: if no dialog opens, the number stays -1 and the run still
    // counts as going on.
    int number = -1;
    QString text;
    bool running = true;
};

} // namespace

class VelmoraViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestProgram> m_program;
    std::unique_ptr<ModalScript> m_script;

    CMainFrame& Frame() { return m_program->frame; }
    CVelmoraView& View() { return m_program->frame.View(); }
    CSimulationController& Controller() { return m_program->frame.Controller(); }
    // Marks the world as changed at each call, so the next repaint takes a new frame. The test of
    // that very mechanism reads simulation.World() instead.
    CWorld& World() { return WorldForTest(m_program->document.m_simulation); }
    QToolButton* Button(int command) { return ToolButton(Frame(), command); }

    // Puts every car's drawn position away from the scene, car `car` at
    // `at`; no repaint may come between this and the click that tests it.
    void PlaceCars(std::initializer_list<std::pair<int, QPoint>> places) {
        for (CCar& car : World().m_cars) {
            car.m_drawX = CCar::kNotDrawn;
            car.m_drawY = CCar::kNotDrawn;
        }
        for (const auto& [car, at] : places) {
            World().m_cars[car].m_drawX = at.x();
            World().m_cars[car].m_drawY = at.y();
        }
    }
    // Subtracting the map point at the viewport's corner turns map pixels into view pixels, which
    // holds at 100% zoom. Scrolled to (100, 50), the map point (110, 60) is clicked at (10, 10).
    // At other zooms use FromMap().
    void Click(const QPoint& map) {
        QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, map - View().ToMap(QPoint(0, 0)));
    }
    void ExpectLogDialog(ShownLog& shown) {
        // `shown` is held by reference and filled while the dialog is open, so it must outlive the
        // action that opens it. The running flag is taken at that moment too, which tells whether
        // the run had stopped before the dialog came up.
        m_script->Expect([this, &shown](QDialog& dialog) {
            auto& log = dynamic_cast<CLogDialog&>(dialog);
            shown = {log.m_carNumber, log.m_logText, Controller().IsRunning()};
            return int(QDialog::Accepted);
        });
    }
    // Builds the expected text from the car and the step number as they are now, so compare it
    // while the simulation still stands at the step the dialog was opened on.
    QString MarkedLog(int car) {
        return QString::fromStdString(
            MarkedLogText(World().m_cars[car], World().StepNumber(), LogLanguage::kRussian));
    }
    // Identifies cars by where they started: for the initial fleet this is 0 to 8, and a gap shows
    // which car went. The tests that use it take no steps first.
    std::vector<int> StartJunctions() {
        std::vector<int> from;
        for (const CCar& car : World().m_cars) {
            from.push_back(car.m_from);
        }
        return from;
    }
    void StepWorld(int steps) {
        for (int i = 0; i < steps; ++i) {
            World().Step();
        }
    }

  private slots:
    void init() {
        m_script = std::make_unique<ModalScript>();
        m_program = std::make_unique<TestProgram>();
        Frame().resize(640, 480);
        Frame().show();
        QVERIFY(QTest::qWaitForWindowExposed(&Frame()));
    }
    void cleanup() {
        QCOMPARE(m_script->Unexpected(), 0);
        QCOMPARE(m_script->Pending(), 0);
        m_program.reset();
        m_script.reset();
    }

    void scrollRangeIsTheMap() {
        const QSize map(World().m_background.width, World().m_background.height);
        const QSize page = View().viewport()->size();
        QCOMPARE(View().horizontalScrollBar()->maximum(), map.width() - page.width());
        QCOMPARE(View().verticalScrollBar()->maximum(), map.height() - page.height());
    }

    // Fit City shows the whole map in the middle of a window wider than it,
    // and clicks still land where the map shows them.
    void fitCityCentresTheMap() {
        Frame().resize(1600, 500);
        // Lets the resize reach the view first, as the fit depends on the viewport's size.
        QTest::qWait(10);
        Frame().Action("zoom.fit")->trigger();
        const QSize map(World().m_background.width, World().m_background.height);
        const QPoint middle = View().FromMap(QPoint(map.width() / 2, map.height() / 2));
        const QPoint page = View().viewport()->rect().center();
        QVERIFY2((middle - page).manhattanLength() <= 4,
                 qPrintable(QStringLiteral("%1,%2").arg(middle.x()).arg(middle.y())));
        // Back to the map within the pixels that one screen pixel covers.
        QVERIFY(
            (View().ToMap(middle) - QPoint(map.width() / 2, map.height() / 2)).manhattanLength() <=
            2 * std::ceil(1 / View().Zoom()));
        const Junction& five = World().m_junctions[5];
        Frame().Action(ID_ADD_CAR)->trigger();
        QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, View().FromMap({five.x, five.y}));
        QCOMPARE(World().m_cars[World().m_cars.size() - 1].m_from, 5);
    }

    void playPlayStopLeavesOneTimer() {
        Frame().Action(ID_PLAY)->trigger();
        const int timer = Controller().TimerId();
        QVERIFY(Controller().IsRunning() && timer > 0);
        Frame().Action(ID_PLAY)->trigger();
        // The same id shows that the second Play kept the timer instead of starting another, which
        // would go on ticking after Stop.
        QCOMPARE(Controller().TimerId(), timer);
        // Waits until a step has run, so the standstill checked below is not just that of a world
        // yet to move.
        QTRY_VERIFY(World().LightCounter() != 0);

        Frame().Action(ID_STOP)->trigger();
        QVERIFY(!Controller().IsRunning());
        QVERIFY(Controller().TimerId() <= 0);
        const int counter = World().LightCounter();
        const std::string log = World().m_cars[0].LogText();
        // Three timer periods give a timer left behind time to tick and change the counter or the
        // log.
        QTest::qWait(3 * CSimulationController::kTimerPeriodMs);
        QCOMPARE(World().LightCounter(), counter);
        QCOMPARE(World().m_cars[0].LogText(), log);
    }

    // Tool buttons clicked in turn; afterwards exactly the expected tool is
    // checked in the menu, pressed on the tool bar and shown as the cursor.
    void toolToggles_data() {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<int>("tool");
        QTest::newRow("add") << QList<int>{ID_ADD_CAR} << int(CVelmoraView::ToolAddCar);
        QTest::newRow("add, add") << QList<int>{ID_ADD_CAR, ID_ADD_CAR}
                                  << int(CVelmoraView::ToolNone);
        QTest::newRow("add, remove")
            << QList<int>{ID_ADD_CAR, ID_REMOVE_CAR} << int(CVelmoraView::ToolRemoveCar);
        QTest::newRow("add, remove, remove")
            << QList<int>{ID_ADD_CAR, ID_REMOVE_CAR, ID_REMOVE_CAR} << int(CVelmoraView::ToolNone);
        QTest::newRow("remove, info")
            << QList<int>{ID_REMOVE_CAR, ID_CAR_INFO} << int(CVelmoraView::ToolCarInfo);
        QTest::newRow("info, add")
            << QList<int>{ID_CAR_INFO, ID_ADD_CAR} << int(CVelmoraView::ToolAddCar);
    }
    void toolToggles() {
        QFETCH(QList<int>, clicks);
        QFETCH(int, tool);
        for (int command : clicks) {
            QTest::mouseClick(Button(command), Qt::LeftButton);
        }
        QCOMPARE(int(View().Tool()), tool);
        for (int i = 0; i < 3; ++i) {
            const bool selected = tool == i + 1;
            QCOMPARE(Frame().Action(kToolCommands[i])->isChecked(), selected);
            QCOMPARE(Button(kToolCommands[i])->isChecked(), selected);
        }
        // Indexed by tool number; entry 0 fills the place of ToolNone, which shows the plain arrow
        // instead.
        const int cursors[] = {0, IDC_ADD_CAR, IDC_REMOVE_CAR, IDC_CAR_INFO};
        if (tool == CVelmoraView::ToolNone) {
            QCOMPARE(View().cursor().shape(), Qt::ArrowCursor);
        } else {
            const QCursor expected = LoadCursorResource(cursors[tool]);
            QCOMPARE(View().cursor().shape(), Qt::BitmapCursor);
            // `expected` is loaded separately, so its pixmap may have a key of its own and the
            // images are compared by their pixels.
            QCOMPARE(View().cursor().pixmap().toImage(), expected.pixmap().toImage());
            QCOMPARE(View().cursor().hotSpot(), QPoint(0, 0));
        }
        // The same cursor over the map and over both scroll bars.
        for (QWidget* part :
             {View().viewport(), static_cast<QWidget*>(View().horizontalScrollBar()),
              static_cast<QWidget*>(View().verticalScrollBar())}) {
            QCOMPARE(part->cursor().shape(), View().cursor().shape());
            // Equal cache keys mean that the part shares the view's own pixmap, not just one that
            // looks the same.
            QCOMPARE(part->cursor().pixmap().cacheKey(), View().cursor().pixmap().cacheKey());
        }
    }

    // Selecting a tool checks its own command first, then clears the others.
    void checkMarksChangeInOrder() {
        QList<std::pair<int, bool>> changes;
        for (int command : kToolCommands) {
            connect(Frame().Action(command), &QAction::toggled, this, [&changes, command](bool on) {
                changes.append({command, on});
            });
        }
        QTest::mouseClick(Button(ID_ADD_CAR), Qt::LeftButton);
        QTest::mouseClick(Button(ID_REMOVE_CAR), Qt::LeftButton);
        QTest::mouseClick(Button(ID_CAR_INFO), Qt::LeftButton);
        QTest::mouseClick(Button(ID_CAR_INFO), Qt::LeftButton);
        // The last click hits the tool that is already on, so it yields one change, off, where
        // each of the two switches before it yields two.
        const QList<std::pair<int, bool>> expected = {
            {ID_ADD_CAR, true},  {ID_REMOVE_CAR, true},  {ID_ADD_CAR, false},
            {ID_CAR_INFO, true}, {ID_REMOVE_CAR, false}, {ID_CAR_INFO, false},
        };
        QCOMPARE(changes, expected);
    }

    // A car is hit strictly inside 25 pixels of its drawn centre.
    void hitRadius_data() {
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<bool>("hit");
        QTest::newRow("centre") << QPoint(0, 0) << true;
        QTest::newRow("25.0 to the right") << QPoint(25, 0) << false;
        QTest::newRow("25.0 up") << QPoint(0, -25) << false;
        QTest::newRow("25.0 diagonally") << QPoint(-15, 20) << false;
        // 24² + 7² = 625 is exactly 25 squared, so this is a miss; 16² + 19² = 617 in the next row
        // stays under it and hits.
        QTest::newRow("25.0 at (24, 7)") << QPoint(24, 7) << false;
        QTest::newRow("24.84 at (16, 19)") << QPoint(16, 19) << true;
        QTest::newRow("24.74 at (-24, -6)") << QPoint(-24, -6) << true;
    }
    void hitRadius() {
        QFETCH(QPoint, offset);
        QFETCH(bool, hit);
        // The tool is chosen before the car is placed, as a repaint in between would undo the
        // placing.
        Frame().Action(ID_REMOVE_CAR)->trigger();
        PlaceCars({{4, kQuietSpot}});
        Click(kQuietSpot + offset);
        QCOMPARE(World().m_cars.size(), hit ? 8 : 9);
    }

    void lowerNumberWins() {
        Frame().Action(ID_CAR_INFO)->trigger();
        ShownLog shown;
        ExpectLogDialog(shown);
        // The click at (2, 2) is about 2 pixels from car 6 and 18 from car 2. Both are within 25,
        // and car 2 must win although it is farther away.
        PlaceCars({{6, kQuietSpot + QPoint(3, 0)}, {2, kQuietSpot + QPoint(0, 20)}});
        Click(kQuietSpot + QPoint(2, 2));
        QCOMPARE(shown.number, 2);

        Frame().Action(ID_REMOVE_CAR)->trigger();
        // The window may have repainted around the dialog, so the positions are set again.
        PlaceCars({{6, kQuietSpot + QPoint(3, 0)}, {2, kQuietSpot + QPoint(0, 20)}});
        Click(kQuietSpot + QPoint(2, 2));
        QCOMPARE(StartJunctions(), std::vector<int>({0, 1, 3, 4, 5, 6, 7, 8}));
    }

    // Clicks are tested in map pixels; the status bar shows the pointer in
    // the view's own coordinates.
    void scrollOffsetInHitsNotInStatusText() {
        View().horizontalScrollBar()->setValue(100);
        View().verticalScrollBar()->setValue(50);
        QCOMPARE(View().ToMap(QPoint(10, 10)), QPoint(110, 60));
        Frame().Action(ID_REMOVE_CAR)->trigger();
        QTest::mouseMove(View().viewport(), QPoint(10, 10));
        QCOMPARE(Frame().m_statusBar->currentMessage(), QStringLiteral("X 10  Y 10"));
        // Car 0 sits where the click would land if view pixels were taken for map pixels, car 1 at
        // the map point the scrolled view shows there. Start junction 1 missing below proves that
        // car 1 was hit.
        PlaceCars({{0, QPoint(10, 10)}, {1, QPoint(110, 60)}});
        QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(StartJunctions(), std::vector<int>({0, 2, 3, 4, 5, 6, 7, 8}));
        QCOMPARE(Frame().m_statusBar->currentMessage(), QStringLiteral("X 10  Y 10"));
    }

    void removeRenumbersTheCarsBehind() {
        World().AddCar(0);
        QCOMPARE(World().m_cars.size(), 10);
        Frame().Action(ID_REMOVE_CAR)->trigger();
        PlaceCars({{3, kQuietSpot}});
        Click(kQuietSpot);
        // The cars behind car 3 move up one place in unchanged order, the added one at the end
        // included.
        QCOMPARE(StartJunctions(), std::vector<int>({0, 1, 2, 4, 5, 6, 7, 8, 0}));
        QCOMPARE(View().Tool(), CVelmoraView::ToolRemoveCar);
    }

    void addPutsANewCarAtTheJunction() {
        Frame().Action(ID_ADD_CAR)->trigger();
        const Junction& five = World().m_junctions[5];
        // (20, -10) is about 22.4 pixels from the centre, inside the 25 pixels that count.
        Click(QPoint(five.x + 20, five.y - 10));
        QCOMPARE(World().m_cars.size(), 10);
        QCOMPARE(World().m_cars[9].m_from, 5);
        // No repaint has come since the click, so the new car has no drawn position yet.
        QCOMPARE(World().m_cars[9].m_drawX, CCar::kNotDrawn);

        // Near a car but 25 pixels or more from every junction: nothing, and
        // the status bar says why until the pointer has long moved on.
        PlaceCars({{0, kQuietSpot}});
        Click(kQuietSpot);
        Click(QPoint(five.x + 25, five.y));
        QCOMPARE(World().m_cars.size(), 10);
        const QString why = QStringLiteral(
            "No junction here: click within 25 pixels of a junction's centre to add a car there");
        QCOMPARE(Frame().m_statusBar->currentMessage(), why);
        // A moving pointer otherwise writes its coordinates into the status bar; the refusal must
        // outlast this first move.
        QTest::mouseMove(View().viewport(), QPoint(30, 30));
        QCOMPARE(Frame().m_statusBar->currentMessage(), why);
    }

    // Qt reports a quick second click as a double-click; every tool still
    // acts on both clicks: two stacked cars are both removed or both shown.
    void doubleClickActsTwice_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("cars");
        QTest::addColumn<QList<int>>("shown");
        // Nine cars less two. Once car 2 is gone, car 6 moves down to number 5 but stays under the
        // pointer, so the second click removes it.
        QTest::newRow("remove") << int(ID_REMOVE_CAR) << 7 << QList<int>{};
        // Showing a log removes nothing, so both clicks find car 2, the lower number, and car 6 is
        // not shown.
        QTest::newRow("car info") << int(ID_CAR_INFO) << 9 << QList<int>{2, 2};
        QTest::newRow("add") << int(ID_ADD_CAR) << 11 << QList<int>{};
    }
    void doubleClickActsTwice() {
        QFETCH(int, command);
        QFETCH(int, cars);
        QFETCH(QList<int>, shown);
        Frame().Action(command)->trigger();
        const Junction& five = World().m_junctions[5];
        const QPoint spot = command == ID_ADD_CAR ? QPoint(five.x, five.y) : kQuietSpot;
        PlaceCars({{2, spot}, {6, spot}});
        QList<int> numbers;
        // One expectation for each dialog in `shown`; the rows without dialogs register none.
        for (int i = 0; i < shown.size(); ++i) {
            m_script->Expect([&numbers](QDialog& dialog) {
                numbers << dynamic_cast<CLogDialog&>(dialog).m_carNumber;
                return int(QDialog::Accepted);
            });
        }
        // What Qt delivers for a quick double click: a click, then a
        // double-click event in place of the second press.
        const QPoint client = spot - View().ToMap({0, 0});
        QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, client);
        QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, client);
        QTest::mouseRelease(View().viewport(), Qt::LeftButton, {}, client);
        QCOMPARE(World().m_cars.size(), cars);
        QCOMPARE(numbers, shown);
    }

    void carInfoStopsTheSimulation() {
        // Forty steps give the car a log, which the check for a non-empty text below depends on.
        StepWorld(40);
        Frame().Action(ID_PLAY)->trigger();
        Frame().Action(ID_CAR_INFO)->trigger();
        ShownLog shown;
        ExpectLogDialog(shown);
        PlaceCars({{5, kQuietSpot}});
        Click(kQuietSpot);
        QCOMPARE(shown.number, 5);
        QCOMPARE(shown.text, MarkedLog(5));
        QVERIFY(!shown.text.isEmpty());
        QVERIFY(!shown.running);
        QVERIFY(!Controller().IsRunning());
        QCOMPARE(View().Tool(), CVelmoraView::ToolCarInfo);
    }

    // Show log opens on the selected car, or on car 0 when none is.
    void showLogShowsTheSelectedCar_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("shownCar");
        QTest::newRow("none") << -1 << 0;
        QTest::newRow("car 4") << 4 << 4;
    }
    void showLogShowsTheSelectedCar() {
        QFETCH(int, selected);
        QFETCH(int, shownCar);
        StepWorld(10);
        Frame().Selection().SelectCar(selected);
        // The run is started so that the checks below can tell that opening the log stops it.
        Frame().Action(ID_PLAY)->trigger();
        ShownLog shown;
        ExpectLogDialog(shown);
        QTest::mouseClick(Button(ID_SHOW_LOG), Qt::LeftButton);
        QCOMPARE(shown.number, shownCar);
        QCOMPARE(shown.text, MarkedLog(shownCar));
        QVERIFY(!shown.running);
        QVERIFY(!Controller().IsRunning());
    }

    void showLogWithNoCars() {
        // With the list empty there is no car 0 to read, yet the dialog must open, with number 0
        // and an empty text.
        RemoveAllCars(World());
        ShownLog shown;
        ExpectLogDialog(shown);
        Frame().Action(ID_SHOW_LOG)->trigger();
        QCOMPARE(shown.number, 0);
        QCOMPARE(shown.text, QString());
    }

    // The scene keeps running behind the menus and the About box.
    void aboutBoxKeepsTheSimulationRunning() {
        Frame().Action(ID_PLAY)->trigger();
        m_script->Expect([this](QDialog&) {
            return Controller().IsRunning() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        Frame().Action(ID_APP_ABOUT)->trigger();
        QVERIFY(Controller().IsRunning());
    }

    void repaintRecordsWhereCarsAreDrawn() {
        PlaceCars({});
        // repaint() paints at once, where update() would wait for the event loop, so the positions
        // can be checked right after it.
        View().viewport()->repaint();
        for (const CCar& car : World().m_cars) {
            QVERIFY(car.m_drawX != CCar::kNotDrawn);
        }
    }

    // A repaint of a world that nothing changed since the last one draws the
    // frame taken then; a step, a command or a change by hand makes the next
    // repaint take it anew. Car 0's drawn position is cleared behind the
    // simulation's back, so only a frame taken anew puts it back.
    void repaintTakesTheFrameOnlyAfterAChange_data() {
        QTest::addColumn<int>("change");
        QTest::newRow("a step") << 0;
        QTest::newRow("a command") << 1;
        QTest::newRow("by hand") << 2;
    }
    void repaintTakesTheFrameOnlyAfterAChange() {
        QFETCH(int, change);
        // Used directly, since World() would mark the world as changed and so make the second
        // repaint take a new frame.
        CSimulation& simulation = m_program->document.m_simulation;
        const auto clearCar0 = [&simulation] {
            const_cast<CCar&>(simulation.World().m_cars[0]).m_drawX = CCar::kNotDrawn;
        };
        // Takes up the changes made so far, so that the next repaint finds nothing new.
        View().viewport()->repaint();
        clearCar0();
        View().viewport()->repaint();
        // Still cleared: the repaint drew the frame it had and did not write the position again.
        QCOMPARE(simulation.World().m_cars[0].m_drawX, CCar::kNotDrawn);
        if (change == 0) {
            simulation.Step();
        } else if (change == 1) {
            QVERIFY(simulation.AddCar(4));
        } else {
            // The call itself is the change: it marks the world, and the reference it returns is
            // not needed.
            WorldForTest(simulation);
        }
        View().viewport()->repaint();
        QVERIFY(simulation.World().m_cars[0].m_drawX != CCar::kNotDrawn);
    }
};

} // namespace velmora

// QTEST_MAIN supplies main() with a QApplication, which the widgets need; moc's output follows
// because the Q_OBJECT class lives in this source file.
QTEST_MAIN(velmora::VelmoraViewTest)
#include "velmora_view_test.moc"
