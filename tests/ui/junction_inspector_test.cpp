/*
 * Drives the junction inspector through a real main window and compares what its panel shows with
 * the world the simulation holds. Each test starts from a new program made in init, selects a
 * junction with a mouse click on the map, then changes its controller through the panel's boxes or
 * through actions found by name. Controller changes and road edits share one undo stack, so the
 * tests go back and forth with "edit.undo" and "edit.redo" and check world, selection and panel
 * after each move. Where a test writes to the world directly, it must emit WorldChanged itself
 * before it reads the panel.
 */
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>
#include <memory>

#include "sim/directions.hpp"
#include "test_city.hpp"
#include "test_program.hpp"
#include "ui/junction_inspector.hpp"
#include "ui/junction_panel.hpp"
#include "ui/road_editor.hpp"

namespace velmora {

// In the test city the centre, junction 4, is a four-way junction with a
// light; the corners have none.
constexpr int kCentre = 4;
// The lowest number of all: deleting this junction shifts the centre from 4 to 3, which the tests
// of the selection count on.
constexpr int kCorner = 0;

// The helpers reach the program through m_program, so they work only between init and cleanup, and
// a reference they return must not outlive the test.
class JunctionInspectorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestProgram> m_program;

    CMainFrame& Frame() { return m_program->frame; }
    CVelmoraView& View() { return Frame().View(); }
    CWorld& World() { return WorldForTest(m_program->document.m_simulation); }
    CJunctionInspector& Inspector() { return Frame().JunctionInspector(); }
    CJunctionPanel& Panel() { return Inspector().Panel(); }
    QAction* Act(const char* name) { return Frame().Action(name); }
    // Reads the world and not the panel, so a box that changed without its command taking effect
    // still fails the test.
    SignalKind KindAt(int junction) { return World().Signals().KindAt(junction); }

    // Clicks junction `junction` with Select car, no car drawn where a click
    // could hit it.
    void ClickJunction(int junction) {
        // Done anew for every click, since painting sets the drawn positions again.
        for (CCar& car : World().m_cars) {
            car.m_drawX = CCar::kNotDrawn;
            car.m_drawY = CCar::kNotDrawn;
        }
        // Triggered only while another tool is selected, so a second click in the same test leaves
        // the tool as it is.
        if (View().Tool() != CVelmoraView::ToolSelectCar) {
            Act("inspect.selectCar")->trigger();
        }
        const Junction& j = World().m_junctions[static_cast<std::size_t>(junction)];
        // A junction lies in map coordinates and the click needs viewport ones. With map point
        // (40, 10) at the viewport's top left, a junction at (100, 60) is clicked at (60, 50). The
        // shift does no scaling, so it holds while one map unit is one pixel.
        QTest::mouseClick(View().viewport(), Qt::LeftButton, {},
                          QPoint(j.x, j.y) - View().ToMap(QPoint(0, 0)));
    }
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so it is emitted by hand. The cast needs the box to list the kinds in the order of the
    // enum.
    void ChooseKind(SignalKind kind) {
        QComboBox& box = Panel().KindBox();
        box.setCurrentIndex(static_cast<int>(kind));
        emit box.activated(box.currentIndex());
    }

  private slots:
    // Runs once, before the first program is made, and moves Qt's writable standard locations to
    // test folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs before each test. Clicks are sent to pixels of the view, so the window gets a set size
    // and must be on the screen first.
    void init() {
        m_program = std::make_unique<TestProgram>();
        Frame().resize(1100, 800);
        Frame().show();
        QVERIFY(QTest::qWaitForWindowExposed(&Frame()));
    }
    // Qt Test calls this after a failed test too, so the next one never inherits its program.
    void cleanup() { m_program.reset(); }

    void clickingAJunctionInspectsIt() {
        ClickJunction(kCentre);
        QCOMPARE(Frame().Selection().Junction(), kCentre);
        QVERIFY(Inspector().Dock().isVisible());
        QVERIFY(Panel().Light().text().startsWith(QStringLiteral("Light: green north-south")));
        QCOMPARE(Panel().KindBox().currentIndex(), static_cast<int>(SignalKind::kCycle));
        QVERIFY(Panel().KindBox().isEnabled());
        // The second click moves the selection from a junction with a light to one without; the
        // panel must drop the old text and lock the box.
        ClickJunction(kCorner);
        QCOMPARE(Frame().Selection().Junction(), kCorner);
        QVERIFY(Panel().Light().text().startsWith(QStringLiteral("No traffic light")));
        QVERIFY(!Panel().KindBox().isEnabled());
    }

    // A change in the form is applied at once and goes on the undo stack
    // that the road edits use.
    void theControllerIsEditedLiveAndUndone() {
        ClickJunction(kCentre);
        ChooseKind(SignalKind::kActuated);
        QCOMPARE(KindAt(kCentre), SignalKind::kActuated);
        // isVisibleTo asks whether the box would show if the panel did, so the answer does not
        // hang on the state of the dock around it.
        QVERIFY(!Panel().SettingBox(CJunctionPanel::kGreenNorthSouth).isVisibleTo(&Panel()));
        QVERIFY(Panel().SettingBox(CJunctionPanel::kGap).isVisibleTo(&Panel()));
        // Unlike the combo box's activated, a spin box's valueChanged is emitted for setValue too,
        // so no signal is sent by hand.
        Panel().SettingBox(CJunctionPanel::kMinGreen).setValue(7);
        QCOMPARE(World().Signals().At(kCentre).settings.minGreen, 7);
        // A longest green below the shortest is refused, and nothing changes.
        Panel().SettingBox(CJunctionPanel::kMaxGreen).setValue(3);
        QCOMPARE(World().Signals().At(kCentre).settings.maxGreen, SignalSettings{}.maxGreen);
        // Two commands: the new kind and the shortest green of 7. The refused 3 left none behind.
        QCOMPARE(Frame().Editor().UndoStack().count(), 2);
        // The top command is the change of a setting, and it carries the same text as the change
        // of kind.
        QCOMPARE(Frame().Editor().UndoStack().undoText(),
                 QStringLiteral("Give junction 4 the actuated controller"));
        Act("edit.undo")->trigger();
        // The first undo takes back the 7 alone and the second the kind. The panel has to follow
        // the world here without a new click.
        QCOMPARE(World().Signals().At(kCentre).settings.minGreen, SignalSettings{}.minGreen);
        QCOMPARE(Panel().SettingBox(CJunctionPanel::kMinGreen).value(), SignalSettings{}.minGreen);
        Act("edit.undo")->trigger();
        QCOMPARE(KindAt(kCentre), SignalKind::kCycle);
        QVERIFY(World().Signals().AllCycle());
        Act("edit.redo")->trigger();
        QCOMPARE(KindAt(kCentre), SignalKind::kActuated);
    }

    // Undoing a new controller gives back the one before as it stood: its
    // settings, its clock and its phase.
    void undoingAControllerGivesBackItsClock() {
        ClickJunction(kCentre);
        ChooseKind(SignalKind::kFixed);
        // Brings the fixed controller's clock into the middle of a phase.
        for (int i = 0; i < 37; ++i) {
            Frame().Controller().StepOnce();
        }
        // A copy, since the world's own controller is replaced below.
        const SignalController fixed = World().Signals().At(kCentre);
        const int32_t phase = World().m_junctions[kCentre].phase;
        // With a clock at zero, a controller started afresh would look like the restored one and
        // the test would prove nothing.
        QVERIFY(fixed.clock.inPhase > 0);
        Act("signals.selected.none")->trigger();
        // The world runs on under the other controller, so undo has to bring back stored values
        // and cannot just leave the present ones.
        for (int i = 0; i < 20; ++i) {
            Frame().Controller().StepOnce();
        }
        Act("edit.undo")->trigger();
        QCOMPARE(World().Signals().At(kCentre), fixed);
        QCOMPARE(World().m_junctions[kCentre].phase, phase);
        QVERIFY(World().Validate().empty());
        // Made again, the change starts the new controller's clock afresh.
        Act("edit.redo")->trigger();
        QCOMPARE(World().Signals().At(kCentre).clock, SignalClock{});
    }

    // Road edits move the junctions' numbers: the selection keeps to its
    // junction, and goes with it.
    void theSelectionFollowsItsJunctionThroughEdits() {
        ClickJunction(kCentre);
        // Copied before the edits, which renumber the junctions. The place stays the same while
        // the number changes, so the titles are built from it.
        const Junction centre = World().m_junctions[kCentre];
        const QString title = QStringLiteral("Junction %1 at (%2, %3)");
        // Make answers with an empty string when the edit went through.
        QCOMPARE(Frame().Editor().Make(edit::DeleteJunction{kCorner}), QString());
        QCOMPARE(Frame().Selection().Junction(), kCentre - 1);
        QCOMPARE(Panel().Title().text(), title.arg(kCentre - 1).arg(centre.x).arg(centre.y));
        Act("edit.undo")->trigger();
        QCOMPARE(Frame().Selection().Junction(), kCentre);
        QCOMPARE(Panel().Title().text(), title.arg(kCentre).arg(centre.x).arg(centre.y));
        // With the selected junction itself deleted there is nothing to follow, and the selection
        // becomes -1.
        QCOMPARE(Frame().Editor().Make(edit::DeleteJunction{kCentre}), QString());
        QCOMPARE(Frame().Selection().Junction(), -1);
        QCOMPARE(Panel().Title().text(), QStringLiteral("No junction selected"));
    }

    // Going back in time past an edit, and forward again, the selection
    // keeps to the junction at its place.
    void theSelectionFollowsItsJunctionThroughTime() {
        CSimulationController& controller = Frame().Controller();
        // One step first, so that there is a step before the edit to go back to.
        controller.StepOnce();
        const int64_t step = World().StepNumber();
        ClickJunction(kCentre);
        QCOMPARE(Frame().Editor().Make(edit::DeleteJunction{kCorner}), QString());
        controller.StepOnce();
        controller.StepOnce();
        // The edit was made at `step`, and two more steps followed. `step - 1` lies before it,
        // where the centre is still 4; `step + 2` lies after it, where it is 3.
        controller.Seek(step - 1);
        QCOMPARE(Frame().Selection().Junction(), kCentre);
        QVERIFY(Panel().Title().text().startsWith(QStringLiteral("Junction 4 at")));
        controller.Seek(step + 2);
        QCOMPARE(Frame().Selection().Junction(), kCentre - 1);
        QVERIFY(Panel().Title().text().startsWith(QStringLiteral("Junction 3 at")));
    }

    // A junction deleted with its light gets the controller back on undo,
    // and loses it again on redo.
    void undoingAnEditGivesBackTheController() {
        ClickJunction(kCentre);
        ChooseKind(SignalKind::kActuated);
        Panel().SettingBox(CJunctionPanel::kMinGreen).setValue(7);
        const SignalController controller = World().Signals().At(kCentre);
        QCOMPARE(Frame().Editor().Make(edit::DeleteJunction{kCentre}), QString());
        // The centre held the one controller that was not kCycle, so nothing of it may stay behind
        // under a number another junction now has.
        QVERIFY(World().Signals().AllCycle());
        Act("edit.undo")->trigger();
        QCOMPARE(World().Signals().At(kCentre), controller);
        Act("edit.redo")->trigger();
        QVERIFY(World().Signals().AllCycle());
        // A second round shows that redo left undo all it needs to restore the controller again.
        Act("edit.undo")->trigger();
        QCOMPARE(World().Signals().At(kCentre), controller);
        // The deletions dropped the selection, so the junction is clicked again before the panel
        // is read.
        ClickJunction(kCentre);
        QCOMPARE(Panel().KindBox().currentIndex(), static_cast<int>(SignalKind::kActuated));
        QCOMPARE(Panel().SettingBox(CJunctionPanel::kMinGreen).value(), 7);
    }

    void theSignalsMenuSetsTheSelectedOrEveryLight() {
        QVERIFY(!Act("signals.selected.none")->isEnabled());
        ClickJunction(kCentre);
        QVERIFY(Act("signals.selected.none")->isEnabled());
        Act("signals.selected.none")->trigger();
        QCOMPARE(KindAt(kCentre), SignalKind::kNone);
        QCOMPARE(World().m_junctions[kCentre].phase, kDarkPhase);
        QVERIFY(Panel().Light().text().startsWith(QStringLiteral("Dark")));
        Act("signals.all.maxPressure")->trigger();
        for (int j = 0; j < static_cast<int>(World().m_junctions.size()); ++j) {
            // A kind of -1 marks a junction without a light. The command for all passes over
            // those, and they keep kCycle.
            const bool lit = World().m_junctions[static_cast<std::size_t>(j)].kind != -1;
            QCOMPARE(KindAt(j), lit ? SignalKind::kMaxPressure : SignalKind::kCycle);
        }
        // The change to all is a single undo step, and the centre goes back to the kNone it had
        // just before, not to its first kCycle.
        Act("edit.undo")->trigger();
        QCOMPARE(KindAt(kCentre), SignalKind::kNone);
        QCOMPARE(KindAt(1), SignalKind::kCycle);
        ClickJunction(kCorner);
        QVERIFY(!Act("signals.selected.fixed")->isEnabled());
    }

    // Help is the last title, so the place before it is size - 2. The texts are compared with the
    // & that marks their access key.
    void theMenuSitsBeforeHelp() {
        QStringList titles;
        for (const QAction* popup : Frame().menuBar()->actions()) {
            titles << popup->text();
        }
        QCOMPARE(titles.indexOf(QStringLiteral("Si&gnals")), titles.size() - 2);
        QMenu* menu = Frame().menuBar()->actions()[titles.size() - 2]->menu();
        QStringList items;
        for (const QAction* item : menu->actions()) {
            items << (item->isSeparator() ? QStringLiteral("-") : item->text());
        }
        QCOMPARE(items, QStringList({"Junction Inspector", "-", "For the &Selected Junction",
                                     "For &All Junctions"}));
    }

    // The arms' rows: cars queued on the road in (states 1 to 4 heading to
    // the junction) and holding it by turn.
    void theArmsShowQueuesAndHolders() {
        ClickJunction(kCentre);
        // An empty world makes the expected queue exactly 1.
        RemoveAllCars(World());
        Junction& centre = World().m_junctions[kCentre];
        const int from = centre.next[Heading::North]; // its cars arrive southbound
        CCar car;
        car.m_dx = 3;
        car.m_from = from;
        car.m_to = kCentre;
        car.m_distance = 30;
        car.m_state = CarState::WaitingBehindCar;
        World().m_cars.Append(car);
        World().m_cars.Reindex();
        // Set by hand with no car behind it: column 1 shows the junction's own count, column 0 the
        // cars counted on the road.
        centre.leftCount[Heading::East] = 2;
        // The world was changed behind the controller's back, so the panel is told by hand.
        emit Frame().Controller().WorldChanged();
        QTableWidget& arms = Panel().Arms();
        // The car comes from the northern neighbour and drives south, so it counts in the row
        // South and not in North.
        QCOMPARE(arms.item(Heading::South, 0)->text(), QStringLiteral("1"));
        QCOMPARE(arms.item(Heading::North, 0)->text(), QStringLiteral("0"));
        QCOMPARE(arms.item(Heading::East, 1)->text(), QStringLiteral("2"));
        // Back to 0, as no car holds the junction.
        centre.leftCount[Heading::East] = 0;
    }

    void aManualLightTakesThePhaseChosen() {
        ClickJunction(kCentre);
        ChooseKind(SignalKind::kManual);
        QVERIFY(Panel().PhaseBox().isVisibleTo(&Panel()));
        QComboBox& phase = Panel().PhaseBox();
        // The box's index is taken as the phase itself, and activated is emitted by hand as in
        // ChooseKind.
        phase.setCurrentIndex(LightPhase::GreenEastWest);
        emit phase.activated(phase.currentIndex());
        QCOMPARE(World().m_junctions[kCentre].phase, LightPhase::GreenEastWest);
        // A step gives the simulation the chance to move the light on; under this controller it
        // must not.
        Frame().Controller().StepOnce();
        QCOMPARE(World().m_junctions[kCentre].phase, LightPhase::GreenEastWest);
        QVERIFY(Panel().Light().text().endsWith(QStringLiteral("set by hand")));
    }
};

} // namespace velmora

// Makes the application object and runs the private slots as tests. The class is declared in a
// .cpp file, so its moc output has to be included here.
QTEST_MAIN(velmora::JunctionInspectorTest)
#include "junction_inspector_test.moc"
