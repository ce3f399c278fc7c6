#include <QDockWidget>
#include <QInputDialog>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>

#include "modal_script.hpp"
#include "sim/car_status.hpp"
#include "sim/traffic_monitor.hpp"
#include "test_city.hpp"
#include "test_program.hpp"
#include "ui/car_inspector.hpp"
#include "ui/city_monitor.hpp"
#include "ui/city_panels.hpp"
#include "ui/pause_watch.hpp"
#include "ui/sim_speed.hpp"
#include "ui/statistics_panel.hpp"
#include "ui/step_chart.hpp"
#include "ui/time_controls.hpp"

namespace velmora {

namespace {

// The test city's samples from its first step on, as a monitor started at
// load sees them.
std::vector<TrafficSample> ReferenceSamples(int steps) {
    CWorld world;
    BuildTestCity(world);
    CTrafficMonitor monitor(world);
    std::vector<TrafficSample> samples;
    // Steps count from 1, so the sample of step n lies at index n - 1.
    for (int step = 1; step <= steps; ++step) {
        world.Step();
        samples.push_back(monitor.CountStep(world, step));
    }
    return samples;
}

// The input dialog's answer: `value`, accepted.
ModalScript::Answer EnterNumber(int value) {
    // The number is captured by copy, because the answer runs after this function has returned. If
    // some other dialog opens, the cast to a reference throws instead of filling in the wrong one.
    return [value](QDialog& dialog) {
        dynamic_cast<QInputDialog&>(dialog).setIntValue(value);
        return int(QDialog::Accepted);
    };
}

} // namespace

class CityWatchTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestProgram> m_program;
    std::unique_ptr<ModalScript> m_script;

    CMainFrame& Frame() { return m_program->frame; }
    CVelmoraView& View() { return Frame().View(); }
    // Const, so that tests look at the world directly but advance it through the controller.
    const CWorld& World() { return m_program->document.World(); }
    CSimulationController& Controller() { return Frame().Controller(); }
    CPauseWatch& Watch() { return Frame().PauseWatch(); }
    QString Message() { return Frame().statusBar()->currentMessage(); }

    // Runs as fast as it goes until something stops the simulation.
    void RunUntilPaused() {
        Controller().SetSpeed(kFastestSpeed);
        Controller().Play();
        // Waits up to 20 seconds. On a timeout QVERIFY leaves only this helper, and the calling
        // test carries on with its own checks.
        QVERIFY(QTest::qWaitFor([&] { return !Controller().IsRunning(); }, 20000));
    }

    // Every tick label of `chart` whole inside it, none over another.
    static void ExpectReadableAxes(const CStepChart& chart) {
        const QRectF inside = QRectF(chart.rect());
        const std::vector<QRectF> steps = chart.StepLabelBoxes();
        const std::vector<QRectF> values = chart.ValueLabelBoxes();
        QVERIFY2(!steps.empty() && values.size() >= 2, qPrintable(chart.Title()));
        std::vector<QRectF> all = steps;
        all.insert(all.end(), values.begin(), values.end());
        for (std::size_t i = 0; i < all.size(); ++i) {
            QVERIFY2(inside.contains(all[i]), qPrintable(chart.Title()));
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                QVERIFY2(!all[i].intersects(all[j]), qPrintable(chart.Title()));
            }
        }
    }

  private slots:
    void init() {
        m_script = std::make_unique<ModalScript>();
        m_program = std::make_unique<TestProgram>();
        Frame().resize(900, 700);
        Frame().show();
        QVERIFY(QTest::qWaitForWindowExposed(&Frame()));
    }
    void cleanup() {
        QCOMPARE(m_script->Unexpected(), 0);
        QCOMPARE(m_script->Pending(), 0);
        // The program goes before the script, which is thus there for the window's whole life.
        // Left to the members' own destruction, the order would be the reverse.
        m_program.reset();
        m_script.reset();
    }

    // The charts follow the city step by step while the panel shows; hidden,
    // nothing counts and the step costs nothing more.
    void statisticsFollowTheCityWhileShown() {
        QVERIFY(!Frame().Monitor().IsRunning());
        Frame().Panels().StatisticsDock()->show();
        QVERIFY(Frame().Monitor().IsRunning());
        for (int i = 0; i < 120; ++i) {
            Controller().StepOnce();
        }
        CStatisticsPanel& panel = Frame().Panels().Statistics();
        // Called directly, so that the series hold the steps just taken without waiting for the
        // event loop.
        panel.Redraw();
        const std::vector<TrafficSample> reference = ReferenceSamples(120);
        QCOMPARE(panel.StackTop().count(), 120);
        QCOMPARE(panel.StackTop().at(119), QPointF(120, 9));
        // The first, middle and last step; chart and reference both keep step n at index n - 1.
        for (int step : {1, 60, 120}) {
            QCOMPARE(panel.LongestWait().at(step - 1).y(), double(reference[step - 1].longestWait));
        }
        Frame().Panels().StatisticsDock()->hide();
        QVERIFY(!Frame().Monitor().IsRunning());
    }

    // The charts' axes read at a glance: whole, round value ticks from 0 to
    // the first tick at or above the data, and step labels that fit side by
    // side; the bands take the map's colours of the states.
    void chartAxesFitTheirData() {
        Frame().resize(1280, 800);
        Frame().Panels().StatisticsDock()->show();
        QVERIFY(QTest::qWaitForWindowExposed(&Frame()));
        Controller().Simulation().Step(30000);
        CStatisticsPanel& panel = Frame().Panels().Statistics();
        panel.Redraw();
        QTest::qWait(20);
        for (const CStepChart* chart : panel.Charts()) {
            double most = 0;
            for (const CStepChart::Series& series : chart->AllSeries()) {
                for (const QPointF& point : series.points) {
                    most = std::max(most, point.y());
                }
            }
            const AxisTicks& values = chart->Values();
            const QString name = chart->Title();
            QCOMPARE(values.first, 0.0);
            QCOMPARE(values.interval, std::round(values.interval));
            QVERIFY2(values.last >= most && values.last < most + values.interval, qPrintable(name));
            QCOMPARE(values.last, values.interval * std::round(values.last / values.interval));
            QCOMPARE(chart->Steps().last, double(World().StepNumber()));
            ExpectReadableAxes(*chart);
        }
        const CStepChart& states = *panel.Charts()[0];
        QCOMPARE(states.AllSeries().size(), kStateTable.size());
        for (std::size_t state = 0; state < kStateTable.size(); ++state) {
            QCOMPARE(states.AllSeries()[state].colour.rgba(), kStateTable[state].colour);
        }
    }

    // Whatever the numbers and the size, the labels of an axis stand apart
    // and inside the chart, and its top fits the data.
    void chartLabelsNeverCollide_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("most");
        QTest::newRow("smallest") << QSize(240, 120) << 0.0 << 7.0;
        QTest::newRow("100,009 cars") << QSize(360, 200) << 0.0 << 100009.0;
        QTest::newRow("late steps") << QSize(300, 160) << 123456789.0 << 3.0;
        QTest::newRow("tall") << QSize(400, 600) << 10.0 << 41.0;
    }
    void chartLabelsNeverCollide() {
        QFETCH(QSize, size);
        QFETCH(double, first);
        QFETCH(double, most);
        CStepChart chart(QStringLiteral("Cars"), 8);
        chart.AddSeries(QStringLiteral("Bottom"), Qt::green, CStepChart::Kind::Band);
        chart.AddSeries(QStringLiteral("Top"), Qt::red, CStepChart::Kind::Band);
        QList<QPointF> bottom;
        QList<QPointF> top;
        for (int i = 0; i < 150; ++i) {
            bottom.append({first + 20 * i, most / 3});
            top.append({first + 20 * i, i == 75 ? most : most / 2});
        }
        chart.SetData({bottom, top}, first, first + 2980);
        chart.resize(size);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QVERIFY(chart.Values().last >= most &&
                chart.Values().last < most + chart.Values().interval);
        ExpectReadableAxes(chart);
        // The picture is kept: painting again draws nothing anew.
        const QImage shown = chart.grab().toImage();
        QVERIFY(shown.pixel(chart.PlotArea().center().toPoint()) != shown.pixel(1, 1));
    }
    // The gridlock watch stops after the very step at which a car has first
    // stood still longer than the limit, names it and selects it; going on,
    // it does not stop again for the same wait.
    void waitWatchStopsAtTheStepACarWaitsTooLong() {
        const std::vector<TrafficSample> reference = ReferenceSamples(3000);
        int64_t longest = 0;
        for (const TrafficSample& sample : reference) {
            longest = std::max(longest, sample.longestWait);
        }
        QVERIFY(longest > 10);
        const int limit = static_cast<int>(longest) - 5;
        const auto first = std::find_if(reference.begin(), reference.end(),
                                        [&](auto& s) { return s.longestWait > limit; });
        m_script->Expect(EnterNumber(limit));
        Watch().WaitAction()->trigger();
        QVERIFY(Watch().WaitAction()->isChecked());

        RunUntilPaused();
        QCOMPARE(World().StepNumber(), first->step);
        const int car = Frame().Monitor().LongestWaiting();
        QCOMPARE(Message(), QStringLiteral("Paused at step %1: car %2 has stood still for %3 steps")
                                .arg(first->step)
                                .arg(car)
                                .arg(limit + 1));
        QCOMPARE(Frame().Selection().Car(), car);
        Controller().StepOnce();
        QVERIFY(!Controller().IsRunning());
        QCOMPARE(World().StepNumber(), first->step + 1);

        Watch().WaitAction()->trigger();
        QVERIFY(!Watch().WaitAction()->isChecked());
        QVERIFY(!Frame().Monitor().IsRunning());
    }

    // The car the gridlock watch selects is in the inspector's history, and in
    // its exported log, with the step it stopped at once, as every other step.
    void gridlockPauseRecordsItsStepOnce() {
        // A limit of 10 is sure to be passed: the test above checks that the city has a longer
        // wait within 3000 steps.
        m_script->Expect(EnterNumber(10));
        Watch().WaitAction()->trigger();
        RunUntilPaused();
        const int car = Frame().Selection().Car();
        QVERIFY(car >= 0);
        // Kept as a reference because the last checks read the history again after one more step.
        const auto& steps = Frame().Inspector().History().Steps();
        QVERIFY(steps.size() > 1);
        QCOMPARE(steps.back().number, World().StepNumber());
        // Each number must follow the one before, so both a gap and a repeat fail: 57, 58, 58
        // stops at the second 58.
        for (std::size_t i = 1; i < steps.size(); ++i) {
            QCOMPARE(steps[i].number, steps[i - 1].number + 1);
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.txt"));
        QString error;
        QVERIFY2(Frame().Inspector().ExportLog(path, error), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // Step headings in the log are in Russian, where "шаг" is "step". The dashes after the
        // number keep step 12 from matching step 120.
        QCOMPARE(text.count(QStringLiteral("--- шаг %1 ---").arg(World().StepNumber())), 1);
        Controller().StepOnce();
        QCOMPARE(steps.back().number, World().StepNumber());
        QCOMPARE(steps[steps.size() - 2].number, World().StepNumber() - 1);
    }

    // Watching the selected car: the simulation stops after the step in
    // which the car went into another state, and only then.
    void stateWatchStopsWhenTheSelectedCarChangesState() {
        Frame().Selection().SelectCar(4);
        Watch().StateAction()->setChecked(true);
        CWorld reference;
        BuildTestCity(reference);
        const int before = reference.m_cars[4].m_state;
        // Finds the step at which car 4 first leaves its starting state; the watched run must
        // pause at that same step.
        while (reference.m_cars[4].m_state == before) {
            reference.Step();
        }

        RunUntilPaused();
        QCOMPARE(World().StepNumber(), reference.StepNumber());
        QCOMPARE(World().m_cars[4].m_state, reference.m_cars[4].m_state);
        // Compares only the start of the message, so text may follow the state number.
        QVERIFY2(Message().startsWith(
                     QStringLiteral("Paused at step %1: car 4 went from state %2 to state %3")
                         .arg(reference.StepNumber())
                         .arg(before)
                         .arg(reference.m_cars[4].m_state)),
                 qPrintable(Message()));
        QCOMPARE(Frame().Selection().Car(), 4);
    }
};

} // namespace velmora

// Supplies main() and runs the private slots. The .moc include after it is needed because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(velmora::CityWatchTest)
#include "city_watch_test.moc"
