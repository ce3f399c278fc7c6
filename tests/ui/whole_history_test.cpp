#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <memory>
#include <string>

#include "modal_script.hpp"
#include "sim/step_trace.hpp"
#include "test_city.hpp"
#include "test_program.hpp"
#include "ui/car_history.hpp"
#include "ui/car_inspector.hpp"
#include "ui/inspector_dock.hpp"
#include "ui/log_dialog.hpp"
#include "ui/whole_history.hpp"

namespace velmora {

namespace {

// Writes down, step by step, the lines one car writes in a run that keeps no
// history: what a whole history re-run later must give back exactly.
class CStepWriter : public CSimulationObserver {
  public:
    explicit CStepWriter(int car) : m_car(car) {}

    void OnStepped(const CSimulation& simulation) override {
        const CCar& car = simulation.World().m_cars[m_car];
        const StepTrace last = LastStep(car.m_log);
        std::vector<CEventLog::Record> records;
        for (const int slot : last.ringSlots) {
            records.push_back(car.m_log.RecordAt(slot));
        }
        m_text[simulation.StepNumber()] =
            CCarHistory::StepText(simulation.StepNumber(), records, LogLanguage::kEnglish);
    }
    void OnCarRemoved(const CSimulation& /*simulation*/, int car) override {
        if (car < m_car) {
            --m_car;
        }
    }
    int Car() const { return m_car; }
    // The steps first..last, each as its text reads.
    std::string Text(const StepRange& range) const {
        std::string text;
        for (auto step = m_text.lower_bound(range.first);
             step != m_text.end() && step->first <= range.last; ++step) {
            text += step->second;
        }
        return text;
    }

  private:
    int m_car;
    std::map<int64_t, std::string> m_text;
};

// The same commands at the same steps, on any session.
void Drive(CSimulation& simulation, int64_t steps) {
    simulation.Step(60);
    simulation.RemoveCar(2); // the watched car 5 becomes 4
    simulation.Step(40);
    simulation.AddCar(0);
    simulation.Step(steps - 100);
}

// The text a whole history gives car `car`, in English.
std::string WholeText(const CSimulation& simulation, int car) {
    return StepLinesText(CollectWholeHistory(simulation, car).value(), LogLanguage::kEnglish);
}

// The text an edit control shows, with the log's own line ends.
std::string Shown(const QPlainTextEdit& edit) {
    return edit.toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n")).toStdString();
}

} // namespace

class WholeHistoryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ModalScript> m_script;

  private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { m_script = std::make_unique<ModalScript>(); }
    void cleanup() {
        QCOMPARE(m_script->Unexpected(), 0);
        m_script.reset();
    }

    // Re-run piece by piece from a timeline whose budget let its oldest
    // keyframes go, the whole history of a car renumbered by a removal is
    // exactly what a plain run wrote, step for step, up to the step the
    // world stands at, also after going back.
    void isExactlyWhatAPlainRunWrote_data() {
        QTest::addColumn<int>("back");
        QTest::newRow("at the newest step") << 0;
        QTest::newRow("gone back 130 steps") << 130;
    }
    void isExactlyWhatAPlainRunWrote() {
        QFETCH(int, back);
        constexpr int64_t kSteps = 3000;
        CSimulation plain;
        LoadTestCity(plain);
        CStepWriter writer(5);
        plain.AddObserver(&writer);
        Drive(plain, kSteps);
        QCOMPARE(writer.Car(), 4);

        // Room for a few keyframes only, so the oldest go. A keyframe grows
        // as the cars' log rings fill, so its size is measured on a run.
        CSimulation probe;
        LoadTestCity(probe);
        probe.SetHistory(true);
        Drive(probe, 500);
        const std::size_t keyframe =
            probe.History()->Bytes() / probe.History()->KeyframeSteps().size();
        CSimulation live;
        LoadTestCity(live);
        live.SetHistory(true, 5 * keyframe);
        Drive(live, kSteps);
        QVERIFY(live.Seek(kSteps - back));

        const std::optional<StepRange> range = WholeHistoryRange(live);
        QVERIFY(range.has_value());
        QVERIFY2(range->first > 1, "the oldest keyframes went");
        QCOMPARE(range->last, kSteps - back);
        QVERIFY(WholeHistoryPieces(live).size() > 2);
        const std::string whole = WholeText(live, 4);
        QVERIFY(whole.starts_with("--- step " + std::to_string(range->first) + " ---\r\n"));
        QCOMPARE(whole, writer.Text(*range));
    }

    // The progress hears of every piece and may stop the re-run.
    void progressCanStopTheRerun() {
        CSimulation simulation;
        LoadTestCity(simulation);
        simulation.SetHistory(true);
        simulation.Step(5 * CTimeline::kMinInterval);
        std::vector<int64_t> done;
        const auto all = CollectWholeHistory(simulation, 0, [&done](int64_t steps, int64_t total) {
            done.push_back(steps);
            return total > 0;
        });
        QVERIFY(all.has_value());
        QCOMPARE(done.size(), WholeHistoryPieces(simulation).size());
        QCOMPARE(done.back(), 5 * CTimeline::kMinInterval);
        QVERIFY(!CollectWholeHistory(simulation, 0, [](int64_t, int64_t) { return false; }));
    }

    // A timeline longer than a whole history shows gives its newest steps,
    // and the label says so.
    void showsTheNewestStepsOfALongTimeline() {
        CSimulation simulation;
        LoadTestCity(simulation);
        simulation.SetHistory(true);
        simulation.Step(kWholeHistoryMaxSteps + 100);
        const std::optional<StepRange> range = WholeHistoryRange(simulation);
        QVERIFY(range.has_value());
        QCOMPARE(range->first, 101);
        QCOMPARE(range->last, kWholeHistoryMaxSteps + 100);
        QCOMPARE(CoveredRange(simulation)->first, 1);
        QCOMPARE(WholeHistoryRangeText(simulation, LogLanguage::kEnglish),
                 QStringLiteral("steps 101 to %1, the newest %2")
                     .arg(kWholeHistoryMaxSteps + 100)
                     .arg(kWholeHistoryMaxSteps));
        const std::vector<CarStepLines> steps = CollectWholeHistory(simulation, 0).value();
        QCOMPARE(steps.front().step, 101);
        QCOMPARE(steps.back().step, kWholeHistoryMaxSteps + 100);
        QCOMPARE(steps.size(), std::size_t(kWholeHistoryMaxSteps));
    }

    // The Log dialog's box switches between the last 100 lines and the whole
    // history, which follows the number typed; the label says which steps.
    void logDialogShowsTheWholeHistoryOnDemand() {
        CSimulation simulation;
        LoadTestCity(simulation);
        simulation.SetHistory(true);
        Drive(simulation, 400);
        CLogDialog dialog(simulation.World());
        dialog.SetSimulation(&simulation);
        dialog.SetLanguage(LogLanguage::kEnglish);
        dialog.m_carNumber = 3;
        dialog.m_logText = dialog.LogTextOf(3);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCheckBox& box = *dialog.WholeHistoryBox();
        QVERIFY(box.isVisible() && box.isEnabled() && !box.isChecked());
        QCOMPARE(box.text(), QStringLiteral("Whole history"));
        const std::string ring =
            MarkedLogText(simulation.World().m_cars[3], 400, LogLanguage::kEnglish);
        QCOMPARE(Shown(*dialog.LogEdit()), ring);

        QTest::mouseClick(&box, Qt::LeftButton);
        QVERIFY(box.isChecked());
        QCOMPARE(Shown(*dialog.LogEdit()), WholeText(simulation, 3));
        QVERIFY(Shown(*dialog.LogEdit()).size() > 5 * ring.size());
        QCOMPARE(dialog.RangeLabel()->text(), QStringLiteral("steps 1 to 400"));
        dialog.NumberEdit()->selectAll();
        QTest::keyClicks(dialog.NumberEdit(), QStringLiteral("7"));
        QCOMPARE(Shown(*dialog.LogEdit()), WholeText(simulation, 7));

        dialog.SetLanguage(LogLanguage::kRussian);
        QCOMPARE(box.text(), QStringLiteral("Вся история"));
        QCOMPARE(dialog.RangeLabel()->text(), QStringLiteral("шаги с 1 по 400"));
        QTest::mouseClick(&box, Qt::LeftButton);
        QCOMPARE(Shown(*dialog.LogEdit()),
                 MarkedLogText(simulation.World().m_cars[7], 400, LogLanguage::kRussian));
        QVERIFY(dialog.RangeLabel()->text().isEmpty());

        simulation.SetHistory(false);
        dialog.SetLanguage(LogLanguage::kRussian);
        QVERIFY2(!box.isEnabled(), "nothing to re-run without a history");
    }

    // Show log opens on the last 100 lines, whatever the dialog showed before.
    void showLogOpensOnTheLastLines() {
        TestProgram program;
        program.frame.Controller().Simulation().Step(150);
        bool whole = true;
        bool enabled = false;
        auto answer = [&whole, &enabled](QDialog& shown) {
            auto& log = dynamic_cast<CLogDialog&>(shown);
            whole = log.WholeHistory();
            enabled = log.WholeHistoryBox()->isEnabled();
            log.SetWholeHistory(true);
            return int(QDialog::Accepted);
        };
        m_script->Expect(answer);
        program.frame.View().OnShowLog();
        QVERIFY(enabled);
        QVERIFY(!whole);
        m_script->Expect(answer);
        program.frame.View().OnShowLog();
        QVERIFY2(!whole, "opened on the last lines again");
    }

    // The inspector's button puts the whole history in its log, under a title
    // that says so, until the next step; the second export writes it.
    void inspectorShowsAndExportsTheWholeHistory() {
        TestProgram program;
        CMainFrame& frame = program.frame;
        CSimulation& simulation = frame.Controller().Simulation();
        simulation.Step(3);
        frame.Selection().SelectCar(2);
        simulation.Step(1200);
        emit frame.Controller().WorldChanged();
        frame.Inspector().SetLanguage(LogLanguage::kEnglish);
        CInspectorDock& dock = frame.Inspector().Dock();
        QVERIFY(dock.WholeHistoryButton()->isEnabled());

        const std::string whole = WholeText(simulation, 2);
        QTest::mouseClick(dock.WholeHistoryButton(), Qt::LeftButton);
        QCOMPARE(Shown(*dock.LogView()) + "\r\n", whole);
        QCOMPARE(dock.LogGroup()->title(),
                 QStringLiteral("Whole history: steps 1 to 1203 (newest at the bottom)"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("car-2-history.txt"));
        m_script->Expect([path](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            if (files.windowTitle() != QStringLiteral("Export whole history")) {
                return int(QDialog::Rejected);
            }
            files.selectFile(path);
            return int(QDialog::Accepted);
        });
        frame.Action("inspect.exportHistory")->trigger();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().toStdString(), whole);

        // The next step brings back the live log, of the steps the inspector keeps.
        frame.Controller().StepOnce();
        QCOMPARE(dock.LogGroup()->title(), QStringLiteral("Log, by step (newest at the bottom)"));
        QCOMPARE(Shown(*dock.LogView()) + "\r\n",
                 frame.Inspector().History().Text(LogLanguage::kEnglish));
    }
};

} // namespace velmora

QTEST_MAIN(velmora::WholeHistoryTest)
#include "whole_history_test.moc"
