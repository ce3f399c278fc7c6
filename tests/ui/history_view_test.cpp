#include <QAction>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardPaths>
#include <QTest>
#include <memory>
#include <string>

#include "state_text.hpp"
#include "test_city.hpp"
#include "test_program.hpp"
#include "ui/selection.hpp"

namespace velmora {

namespace {

// The window's run: 120 steps on the test city, a car added at junction 4
// at step 30 (car 9) and car 2 removed at step 70 (car 9 becomes car 8).
constexpr int64_t kRunSteps = 120;
constexpr int64_t kAddedAt = 30;
constexpr int64_t kRemovedAt = 70;

// Steps `simulation` from where it stands to `step`, giving the run's
// commands at their steps.
template <typename Sim> void RunTo(Sim& simulation, int64_t step) {
    while (simulation.World().StepNumber() < step) {
        const int64_t now = simulation.World().StepNumber();
        if (now == kAddedAt) {
            QVERIFY(simulation.AddCar(4));
        } else if (now == kRemovedAt) {
            simulation.RemoveCar(2);
        }
        simulation.Step();
    }
}

} // namespace

class HistoryViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestProgram> m_program;

    CMainFrame& Frame() { return m_program->frame; }
    CSimulation& Simulation() { return m_program->document.m_simulation; }
    CSimulationController& Controller() { return Frame().Controller(); }
    QSlider& Timeline() { return *Frame().findChild<QSlider*>(QStringLiteral("timelineSlider")); }

    // The window's session stepped as the tool's buttons step it.
    struct ByController {
        CSimulationController& controller;
        const CWorld& World() const { return controller.World(); }
        bool AddCar(int junction) { return controller.AddCar(junction); }
        void RemoveCar(int car) { controller.RemoveCar(car); }
        void Step() { controller.StepOnce(); }
    };
    void Run() {
        ByController window{Controller()};
        RunTo(window, kRunSteps);
    }
    // The same run in a session of its own, without a history, to `step`.
    std::string Rerun(int64_t step) {
        CSimulation fresh;
        LoadTestCity(fresh);
        fresh.SetMonitoring(Simulation().Monitoring());
        RunTo(fresh, step);
        return StateText(fresh);
    }

  private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        m_program = std::make_unique<TestProgram>();
        Frame().resize(1024, 700);
        Frame().show();
        QVERIFY(QTest::qWaitForWindowExposed(&Frame()));
    }
    void cleanup() { m_program.reset(); }

    // Both keys go back a step at a time to the world that re-running to that
    // step gives, across keyframes and the run's commands; stepping forward
    // again comes back to the same world byte for byte.
    void stepBackGivesTheWorldOfThatStep_data() {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<int>("back");
        QTest::newRow("Ctrl+Left once") << QKeySequence(Qt::CTRL | Qt::Key_Left) << 1;
        QTest::newRow("comma to before the removal")
            << QKeySequence(Qt::Key_Comma) << int(kRunSteps - kRemovedAt + 5);
        QTest::newRow("Ctrl+Left to before the added car")
            << QKeySequence(Qt::CTRL | Qt::Key_Left) << int(kRunSteps - kAddedAt + 10);
    }
    void stepBackGivesTheWorldOfThatStep() {
        QFETCH(QKeySequence, key);
        QFETCH(int, back);
        Run();
        const std::string end = StateText(Simulation());
        QCOMPARE(end, Rerun(kRunSteps));
        for (int i = 0; i < back; ++i) {
            QTest::keySequence(&Frame(), key);
        }
        QCOMPARE(Simulation().StepNumber(), kRunSteps - back);
        QCOMPARE(StateText(Simulation()), Rerun(kRunSteps - back));
        for (int i = 0; i < back; ++i) {
            Frame().Action("time.step")->trigger();
        }
        QCOMPARE(StateText(Simulation()), end);
    }

    // Step Back waits for the run to stop and for a step to go back to.
    void stepBackOnlyWhileStoppedWithAStepBehind() {
        QAction* stepBack = Frame().Action("time.stepBack");
        QVERIFY(!stepBack->isEnabled());
        Frame().Action("time.step")->trigger();
        QVERIFY(stepBack->isEnabled());
        Controller().Play();
        QVERIFY(!stepBack->isEnabled());
        QTRY_VERIFY(Simulation().StepNumber() > 2);
        Controller().Stop();
        const int64_t stopped = Simulation().StepNumber();
        QVERIFY(stepBack->isEnabled());
        stepBack->trigger();
        QCOMPARE(Simulation().StepNumber(), stopped - 1);
    }

    // The timeline spans the steps the history holds and follows the world;
    // letting its handle rest on a step stops the run and goes there.
    void timelineGoesWhereItsHandleRests() {
        Run();
        QSlider& timeline = Timeline();
        QCOMPARE(timeline.minimum(), 0);
        QCOMPARE(timeline.maximum(), kRunSteps);
        QCOMPARE(timeline.value(), kRunSteps);
        Controller().Play();
        timeline.setValue(40);
        QVERIFY(!Controller().IsRunning());
        QCOMPARE(Simulation().StepNumber(), 40);
        QCOMPARE(StateText(Simulation()), Rerun(40));
        QCOMPARE(timeline.maximum(), kRunSteps);
        timeline.triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(Simulation().StepNumber(), 52);
    }

    // After a move in time the selection keeps its car, under the number the
    // car had then, and goes when the car was not on the road.
    void selectionKeepsItsCarThroughTime_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("renumbered");
        QTest::newRow("ahead of the removed car") << 1 << 60 << 1 << false;
        QTest::newRow("behind it, back before the removal") << 4 << 60 << 5 << true;
        QTest::newRow("behind it, after the removal") << 4 << 100 << 4 << false;
        QTest::newRow("the added car, before it joined") << 8 << 20 << -1 << false;
    }
    void selectionKeepsItsCarThroughTime() {
        QFETCH(int, selected);
        QFETCH(int, step);
        QFETCH(int, expected);
        QFETCH(bool, renumbered);
        Run();
        CSelection& selection = Frame().Selection();
        selection.SelectCar(selected);
        QSignalSpy renumber(&selection, &CSelection::Renumbered);
        Controller().Seek(step);
        QCOMPARE(selection.Car(), expected);
        QCOMPARE(renumber.count(), renumbered ? 1 : 0);
    }
};

} // namespace velmora

QTEST_MAIN(velmora::HistoryViewTest)
#include "history_view_test.moc"
