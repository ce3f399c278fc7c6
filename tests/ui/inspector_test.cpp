#include <QDockWidget>
#include <QFileDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimerEvent>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "app_base/resource_ids.hpp"
#include "app_base/velmora_doc.hpp"
#include "full_disk.hpp"
#include "modal_script.hpp"
#include "render/car_placement.hpp"
#include "render/inspect_overlay.hpp"
#include "sim/automaton_table.hpp"
#include "sim/step_trace.hpp"
#include "test_city.hpp"
#include "test_program.hpp"
#include "ui/automaton_diagram.hpp"
#include "ui/car_inspector.hpp"
#include "ui/city_panels.hpp"
#include "ui/inspector_dock.hpp"
#include "ui/light_strip.hpp"
#include "ui/log_dialog.hpp"
#include "ui/main_frame.hpp"
#include "ui/statistics_panel.hpp"

namespace velmora {

namespace {

const QPoint kQuietSpot(60, 60);

// Which tool the user picks, in the order picked; 0 stands for Select car.
constexpr int kSelect = 0;

} // namespace

class InspectorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestProgram> m_program;
    std::unique_ptr<ModalScript> m_script;

    CMainFrame& Frame() { return m_program->frame; }
    CVelmoraView& View() { return Frame().View(); }
    CWorld& World() { return WorldForTest(m_program->document.m_simulation); }
    CCarInspector& Inspector() { return Frame().Inspector(); }
    CSelection& Selection() { return Frame().Selection(); }
    CSimulationController& Controller() { return Frame().Controller(); }
    QAction* Act(const char* name) { return Frame().Action(name); }
    CInspectorDock& Dock() { return Inspector().Dock(); }

    void Pick(int command) {
        (command == kSelect ? Act("inspect.selectCar") : Frame().Action(command))->trigger();
    }
    void Click(const QPoint& map) {
        QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, map - View().ToMap(QPoint(0, 0)));
    }
    // Steps the world as one tick of the controller's timer does.
    void Step(int steps) {
        Controller().Simulation().Step(steps);
        emit Controller().WorldChanged();
    }
    // Leaves only car `car` where a click can hit it, at `at`; no repaint may
    // come between this and the click.
    void PlaceOnly(int car, const QPoint& at) {
        for (CCar& c : World().m_cars) {
            c.m_drawX = CCar::kNotDrawn;
            c.m_drawY = CCar::kNotDrawn;
        }
        World().m_cars[car].m_drawX = at.x();
        World().m_cars[car].m_drawY = at.y();
    }
    // Puts car `car` on the road `ahead` pixels in front of car `behind`.
    void PutAhead(int car, int behind, int ahead) {
        CCar& c = World().m_cars[car];
        const CCar& b = World().m_cars[behind];
        c.m_from = b.m_from;
        c.m_to = b.m_to;
        c.m_distance = b.m_distance + ahead;
        c.m_state = 0;
        World().m_cars.Reindex();
    }

    // Car 0 selected, the inspector, Statistics and Light Phases on screen.
    static void OpenEverything(CMainFrame& frame) {
        frame.resize(1280, 800);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.Selection().SelectCar(0);
        frame.Panels().StatisticsDock()->show();
        frame.Panels().LightDock()->show();
    }
    // Everything the inspector and the docks show, as text.
    static QStringList ShownContent(const CMainFrame& frame) {
        const CInspectorDock& dock = frame.Inspector().Dock();
        QStringList shown = {dock.TitleLabel()->text(),
                             dock.StateLabel()->text(),
                             dock.ReasonText()->text(),
                             dock.TurnLabel()->text(),
                             dock.LastStepLabel()->text(),
                             dock.LogView()->toPlainText(),
                             QString::number(dock.Diagram()->State()),
                             QString::number(dock.Diagram()->Transition())};
        const CStatisticsPanel& statistics = frame.Panels().Statistics();
        for (const QList<QPointF>* series : {&statistics.StackTop(), &statistics.LongestWait()}) {
            QStringList points;
            for (const QPointF& point : *series) {
                points << QStringLiteral("%1:%2").arg(point.x()).arg(point.y());
            }
            shown << points.join(QLatin1Char(' '));
        }
        const CLightStrip& strip = frame.Panels().LightStrip();
        QStringList cells;
        const auto junctions = static_cast<int>(frame.Controller().World().m_junctions.size());
        for (int junction = 0; junction < junctions; ++junction) {
            for (int age = 0; age < strip.StepsRecorded(); ++age) {
                cells << QString::number(strip.CellColour(junction, age), 16);
            }
        }
        shown << cells.join(QLatin1Char(' '));
        return shown;
    }

  private slots:
    // File dialogs remember their folder in the settings, which a test keeps
    // away from the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        m_script = std::make_unique<ModalScript>();
        m_program = std::make_unique<TestProgram>();
        Frame().resize(900, 600);
        Frame().show();
        QVERIFY(QTest::qWaitForWindowExposed(&Frame()));
    }
    void cleanup() {
        QCOMPARE(m_script->Unexpected(), 0);
        QCOMPARE(m_script->Pending(), 0);
        m_program.reset();
        m_script.reset();
    }

    // Select car joins the three tools: whichever is picked last is the one
    // selected, checked alone, with its own cursor.
    void selectCarIsAFourthExclusiveTool_data() {
        QTest::addColumn<QList<int>>("picks");
        QTest::addColumn<int>("tool");
        QTest::newRow("select") << QList<int>{kSelect} << int(CVelmoraView::ToolSelectCar);
        QTest::newRow("select, select")
            << QList<int>{kSelect, kSelect} << int(CVelmoraView::ToolNone);
        QTest::newRow("add, select")
            << QList<int>{ID_ADD_CAR, kSelect} << int(CVelmoraView::ToolSelectCar);
        QTest::newRow("select, remove")
            << QList<int>{kSelect, ID_REMOVE_CAR} << int(CVelmoraView::ToolRemoveCar);
        QTest::newRow("info, select, info")
            << QList<int>{ID_CAR_INFO, kSelect, ID_CAR_INFO} << int(CVelmoraView::ToolCarInfo);
    }
    void selectCarIsAFourthExclusiveTool() {
        QFETCH(QList<int>, picks);
        QFETCH(int, tool);
        for (int command : picks) {
            Pick(command);
        }
        QCOMPARE(int(View().Tool()), tool);
        QCOMPARE(Act("inspect.selectCar")->isChecked(), tool == CVelmoraView::ToolSelectCar);
        const int commands[] = {ID_ADD_CAR, ID_REMOVE_CAR, ID_CAR_INFO};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(Frame().Action(commands[i])->isChecked(), tool == i + 1);
        }
        if (tool == CVelmoraView::ToolSelectCar) {
            QCOMPARE(View().cursor().shape(), Qt::PointingHandCursor);
        }
    }

    void clickSelectsACarAndEmptyGroundClears() {
        Pick(kSelect);
        PlaceOnly(3, QPoint(400, 300));
        Click(QPoint(405, 300));
        QCOMPARE(Selection().Car(), 3);
        QVERIFY(Dock().isVisible());
        QCOMPARE(Dock().TitleLabel()->text(), QStringLiteral("Car 3"));
        Click(kQuietSpot);
        QCOMPARE(Selection().Car(), -1);
        QCOMPARE(Dock().TitleLabel()->text(), QStringLiteral("No car selected"));
    }

    // The reason names the car in the way as a link; following it selects
    // that car.
    void blockerLinkSelectsTheBlocker() {
        Step(1);
        PutAhead(4, 0, 20);
        World().m_cars[0].m_state = 1;
        Selection().SelectCar(0);
        QVERIFY(Inspector().SelectedExplanation().reason == Reason::kCarAhead);
        QCOMPARE(Inspector().SelectedExplanation().blocker, 4);
        QVERIFY(Dock().ReasonText()->text().startsWith(
            QStringLiteral("Waiting behind a car: <a href=\"car:4\">car 4</a>")));
        emit Dock().ReasonText()->linkActivated(QStringLiteral("car:4"));
        QCOMPARE(Selection().Car(), 4);
        QCOMPARE(Dock().TitleLabel()->text(), QStringLiteral("Car 4"));
    }

    // While the simulation runs the panel shows the car as it is after each
    // step: state, the lit node and bold transition of the diagram, the last
    // step's inputs, and the log ending in the car's newest line.
    void panelFollowsTheCarLive() {
        Selection().SelectCar(2);
        Controller().Play();
        QTRY_VERIFY(World().StepNumber() >= 30);
        Controller().Stop();
        const CCar& car = World().m_cars[2];
        const StepTrace last = LastStep(car.m_log);
        QCOMPARE(Dock().Diagram()->State(), car.m_state);
        QCOMPARE(Dock().Diagram()->Transition(), FindTransition(last.fromState, last.toState));
        QVERIFY(
            Dock().StateLabel()->text().startsWith(QStringLiteral("State %1: ").arg(car.m_state)));
        QVERIFY(Dock().LastStepLabel()->text().contains(QStringLiteral("<b>x0</b>")));
        QCOMPARE(Inspector().History().Steps().back().number, World().StepNumber());
        const QString shown = Dock().LogView()->toPlainText();
        const QString newest =
            QString::fromStdString(car.m_log.LineText(car.m_log.NewestSlot())).trimmed();
        QVERIFY(shown.endsWith(newest));
        const QScrollBar* bar = Dock().LogView()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(shown.contains(QStringLiteral("--- шаг %1 ---").arg(World().StepNumber())));
    }

    // What the inspector and the docks show is the same at a stop whether the
    // window was refreshed after every step or once a tick: a run to a step
    // (one tick), and a run at 8x stopped by the user (a tick per 8 steps,
    // with the inspector's log and history full and dropping old steps).
    void screenRateShowsWhatEveryStepShows_data() {
        QTest::addColumn<bool>("runToStep");
        QTest::newRow("run to a step") << true;
        QTest::newRow("8x, then Stop") << false;
    }
    void screenRateShowsWhatEveryStepShows() {
        QFETCH(bool, runToStep);
        constexpr int kSteps = 1200;
        TestProgram everyStep;
        OpenEverything(everyStep.frame);
        OpenEverything(Frame());
        for (int step = 0; step < kSteps; ++step) {
            everyStep.frame.Controller().StepOnce();
        }
        // The screen-rate run on a clock of the test's, which no step moves:
        // no tick ends early. Its timer's ticks come by hand.
        int64_t now = 0;
        Controller().SetClock([&now] { return now; });
        const auto tick = [this] {
            QTimerEvent event(Controller().TimerId());
            QCoreApplication::sendEvent(&Controller(), &event);
        };
        if (runToStep) {
            Controller().RunToStep(kSteps);
            tick();
        } else {
            Controller().SetSpeed(5);
            Controller().Play();
            while (World().StepNumber() < kSteps) {
                now += 50;
                tick();
            }
            Controller().Stop();
        }
        QVERIFY(!Controller().IsRunning());
        QCOMPARE(World().StepNumber(), kSteps);
        QCOMPARE(Inspector().History().Steps().size(), CCarHistory::kSteps);
        QCOMPARE(ShownContent(Frame()), ShownContent(everyStep.frame));
    }

    // The panel keeps the last 1,000 steps of the selected car, far more than
    // the car's own 100 lines, and shows exactly them.
    void historyKeepsTheLastThousandSteps() {
        Selection().SelectCar(1);
        Step(1100);
        const auto& steps = Inspector().History().Steps();
        QCOMPARE(steps.size(), std::size_t{1000});
        QCOMPARE(steps.front().number, World().StepNumber() - 999);
        QCOMPARE(steps.back().number, World().StepNumber());
        QCOMPARE(Dock().LogView()->toPlainText() + QStringLiteral("\n"),
                 QString::fromStdString(Inspector().History().Text(LogLanguage::kRussian))
                     .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }

    // English for the panel, the menu's check mark and the log dialog, whose
    // title follows; Russian again shows the car's log as it wrote it.
    // The panel says which lines are now and which the last step; an input
    // read several times in the step is listed once, with its count.
    void lastStepListsEachInputOnceWithItsCount() {
        int car = -1;
        StepTrace trace;
        for (int step = 0; step < 600 && car < 0; ++step) {
            Step(1);
            for (int i = 0; i < World().m_cars.size() && car < 0; ++i) {
                trace = LastStep(World().m_cars[i].m_log);
                for (std::size_t a = 0; a < trace.inputs.size() && car < 0; ++a) {
                    for (std::size_t b = a + 1; b < trace.inputs.size(); ++b) {
                        if (trace.inputs[a].input == trace.inputs[b].input &&
                            trace.inputs[a].value == trace.inputs[b].value) {
                            car = i;
                            break;
                        }
                    }
                }
            }
        }
        QVERIFY2(car >= 0, "no car read an input twice in a step");
        Selection().SelectCar(car);
        const QString shown = Dock().LastStepLabel()->text();
        for (const StepTrace::Input& in : trace.inputs) {
            const auto reads = std::count_if(
                trace.inputs.begin(), trace.inputs.end(), [&in](const StepTrace::Input& other) {
                    return other.input == in.input && other.value == in.value;
                });
            const QString row = QStringLiteral("<b>x%1</b>").arg(in.input);
            QVERIFY(shown.contains(row));
            if (reads > 1) {
                QVERIFY2(shown.contains(QStringLiteral("&times;%1").arg(reads)), qPrintable(shown));
            }
        }
        QVERIFY(shown.count(QStringLiteral("<tr>")) <
                static_cast<int>(trace.inputs.size()) + 2 + static_cast<int>(trace.actions.size()));
        const QString step = QString::number(World().StepNumber());
        QCOMPARE(Dock().NowGroup()->title(), QStringLiteral("Now, after step ") + step);
        QVERIFY(Dock().LastStepGroup()->title().startsWith(QStringLiteral("Last step (") + step));
    }

    void logLanguageSwitchesThePanelAndTheLogDialog() {
        Step(5);
        Selection().SelectCar(0);
        Act("log.english")->trigger();
        QVERIFY(
            Dock().LogView()->toPlainText().contains(QStringLiteral("Car: in state 0 (Driving)")));
        QVERIFY(Dock().LastStepLabel()->text().contains(QStringLiteral("A car stands ahead")));
        QString shown;
        QString title;
        const auto read = [&shown, &title](QDialog& dialog) {
            shown = dynamic_cast<CLogDialog&>(dialog).m_logText;
            title = dialog.windowTitle();
            return int(QDialog::Accepted);
        };
        m_script->Expect(read);
        Frame().Action(ID_SHOW_LOG)->trigger();
        const CCar& car = World().m_cars[0];
        QCOMPARE(shown.toStdString(),
                 MarkedLogText(car, World().StepNumber(), LogLanguage::kEnglish));
        QCOMPARE(title, QStringLiteral("Car log"));
        Inspector().SetLanguage(LogLanguage::kRussian);
        QVERIFY(Act("log.russian")->isChecked());
        m_script->Expect(read);
        Frame().Action(ID_SHOW_LOG)->trigger();
        QCOMPARE(shown.toStdString(),
                 MarkedLogText(car, World().StepNumber(), LogLanguage::kRussian));
        QCOMPARE(title, QStringLiteral("Журнал автомобиля"));
    }

    void exportWritesTheHistoryAndSaysWhyItFailed() {
        QTemporaryDir dir;
        Step(3);
        Selection().SelectCar(0);
        Step(20);
        Act("log.english")->trigger();
        const QString good = dir.filePath(QStringLiteral("car-0.txt"));
        m_script->Expect([good](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).selectFile(good);
            return int(QDialog::Accepted);
        });
        Act("inspect.exportLog")->trigger();
        QFile file(good);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().toStdString(), Inspector().History().Text(LogLanguage::kEnglish));

        const QString bad = dir.filePath(QStringLiteral("missing/folder/car-0.txt"));
        m_script->Expect([bad](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).selectFile(bad);
            return int(QDialog::Accepted);
        });
        Act("inspect.exportLog")->trigger();
        QCOMPARE(m_script->Messages().size(), 1);
        QVERIFY(m_script->Messages()[0].startsWith(
            QStringLiteral("Cannot export the log to %1.\n").arg(bad)));
        QVERIFY(m_script->Messages()[0].size() >
                QStringLiteral("Cannot export the log to %1.\n").arg(bad).size());
    }

    // On a disk that fills up part way, the log exported before stays whole.
    void exportOnAFullDiskKeepsTheOldLog() {
        CFullDisk disk;
        if (!disk.Mounted()) {
            QSKIP("mounting a small file system needs root");
        }
        const QString path = QString::fromStdString((disk.Path() / "car-0.txt").string());
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the log exported before");
        }
        disk.Fill(1024);
        Step(3);
        Selection().SelectCar(0);
        Step(200);
        m_script->Expect([path](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).selectFile(path);
            return int(QDialog::Accepted);
        });
        Act("inspect.exportLog")->trigger();
        QCOMPARE(m_script->Messages(),
                 QStringList({QStringLiteral("Cannot export the log to %1.\nCannot be written: No "
                                             "space left on device.")
                                  .arg(path)}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("the log exported before"));
    }

    void goToCarSelectsItAndScrollsToIt() {
        Frame().resize(500, 400);
        QTest::qWait(10);
        m_script->Expect([](QDialog& dialog) {
            dynamic_cast<QInputDialog&>(dialog).setIntValue(8);
            return int(QDialog::Accepted);
        });
        Act("inspect.goToCar")->trigger();
        QCOMPARE(Selection().Car(), 8);
        const CarPlacement place = PlacementOf(World().m_cars[8], World().m_junctions);
        const QPoint centre = View().ToMap(QRect(QPoint(0, 0), View().viewport()->size()).center());
        const QPoint clampedTarget(std::clamp(place.cx, centre.x() - 1, centre.x() + 1),
                                   std::clamp(place.cy, centre.y() - 1, centre.y() + 1));
        // The view is centred on the car unless the map's edge stops it.
        const bool atEdgeX =
            View().horizontalScrollBar()->value() == 0 ||
            View().horizontalScrollBar()->value() == View().horizontalScrollBar()->maximum();
        const bool atEdgeY =
            View().verticalScrollBar()->value() == 0 ||
            View().verticalScrollBar()->value() == View().verticalScrollBar()->maximum();
        QVERIFY(atEdgeX || clampedTarget.x() == place.cx);
        QVERIFY(atEdgeY || clampedTarget.y() == place.cy);
    }

    // Removing a car renumbers the ones behind it; the selection stays on its
    // car, and goes when its car goes.
    void selectionMovesWithItsCar() {
        Selection().SelectCar(5);
        Frame().Action(ID_REMOVE_CAR)->trigger();
        PlaceOnly(2, QPoint(300, 300));
        Click(QPoint(300, 300));
        QCOMPARE(Selection().Car(), 4);
        PlaceOnly(4, QPoint(300, 300));
        Click(QPoint(300, 300));
        QCOMPARE(Selection().Car(), -1);
    }

    // The selection is a car, not a number: when a car before it leaves, the
    // same car stays selected under its new number, with its history; when
    // it leaves itself, nothing is selected.
    void selectionFollowsTheCarAcrossARemoval_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("expected"); // -1: nothing selected
        QTest::newRow("car 4 leaves, car 6 selected") << 6 << 4 << 5;
        QTest::newRow("car 8 leaves, car 6 selected") << 6 << 8 << 6;
        QTest::newRow("car 0 leaves, car 1 selected") << 1 << 0 << 0;
        QTest::newRow("the selected car leaves") << 6 << 6 << -1;
    }
    void selectionFollowsTheCarAcrossARemoval() {
        QFETCH(int, selected);
        QFETCH(int, removed);
        QFETCH(int, expected);
        Step(30);
        Selection().SelectCar(selected);
        Step(5);
        const std::string log = World().m_cars[selected].LogText();
        const QString id = QStringLiteral("id %1").arg(World().m_cars.IdOf(selected));
        QCOMPARE(Dock().IdLabel()->text(), id);
        const std::size_t steps = Inspector().History().Steps().size();
        Controller().RemoveCar(removed);
        QCOMPARE(Selection().Car(), expected);
        if (expected < 0) {
            QCOMPARE(Dock().TitleLabel()->text(), QStringLiteral("No car selected"));
            QVERIFY(Dock().IdLabel()->text().isEmpty());
            QVERIFY(Inspector().History().Steps().empty());
            return;
        }
        QCOMPARE(World().m_cars[expected].LogText(), log);
        QCOMPARE(Dock().TitleLabel()->text(), QStringLiteral("Car %1").arg(expected));
        QCOMPARE(Dock().IdLabel()->text(), id);
        QCOMPARE(Inspector().History().Steps().size(), steps);
        Step(1);
        QCOMPARE(Inspector().History().Steps().back().number, World().StepNumber());
    }

    // A junction can be selected instead of a car: the car's panel empties, a
    // car leaving leaves the junction selected, and another world clears it.
    void selectionHoldsAJunction() {
        Selection().SelectCar(3);
        Selection().SelectJunction(4);
        QCOMPARE(Selection().What(), CSelection::Kind::Junction);
        QCOMPARE(Selection().Car(), -1);
        QCOMPARE(Selection().Junction(), 4);
        QCOMPARE(Dock().TitleLabel()->text(), QStringLiteral("No car selected"));
        Controller().RemoveCar(0);
        QCOMPARE(Selection().Junction(), 4);
        Controller().Simulation().Load(BuildTestCity);
        QCOMPARE(Selection().What(), CSelection::Kind::None);
    }

    // Every car wears the colour of its reason, and the legend counts them.
    void colourByReasonMarksEveryCar() {
        Step(40);
        Act("inspect.colourByReason")->trigger();
        std::vector<Explanation> expected;
        ExplainAll(World(), expected);
        const ReasonCounts counts = CountReasons(expected);
        QVERIFY(Inspector().Counts() == counts);
        int total = 0;
        for (int n : counts) {
            total += n;
        }
        QCOMPARE(total, World().m_cars.size());
        const QImage picture = View().viewport()->grab().toImage();
        int checked = 0;
        for (int i = 0; i < World().m_cars.size(); ++i) {
            const QPoint at = QPoint(World().m_cars[i].m_drawX, World().m_cars[i].m_drawY) -
                              View().ToMap(QPoint(0, 0));
            // Skips cars under the legend or off the screen, and cars another
            // car's badge may cover.
            if (!QRect(220, 220, picture.width() - 220, picture.height() - 220).contains(at)) {
                continue;
            }
            bool covered = false;
            for (int j = i + 1; j < World().m_cars.size(); ++j) {
                covered = covered || (QPoint(World().m_cars[j].m_drawX, World().m_cars[j].m_drawY) -
                                      View().ToMap(QPoint(0, 0)) - at)
                                             .manhattanLength() < 16;
            }
            if (!covered) {
                QCOMPARE(picture.pixelColor(at), ReasonColour(expected[i].reason));
                ++checked;
            }
        }
        QVERIFY(checked > 0);
    }

    // Whatever its width and whichever transition is bold, the diagram keeps
    // every arrow and label inside itself: its outermost pixels stay blank.
    void diagramFitsEveryLabelInside_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("transition");
        QTest::newRow("narrow, nothing bold") << 360 << -1;
        QTest::newRow("narrow, left self loop bold") << 360 << FindTransition(0, 0);
        QTest::newRow("wide, right self loop bold") << 900 << FindTransition(4, 4);
    }
    void diagramFitsEveryLabelInside() {
        QFETCH(int, width);
        QFETCH(int, transition);
        CAutomatonDiagram diagram;
        diagram.resize(width, diagram.heightForWidth(width));
        diagram.SetCurrent(kTransitions[std::max(transition, 0)].from, transition);
        const QImage picture = diagram.grab().toImage();
        for (int x = 0; x < picture.width(); ++x) {
            QCOMPARE(picture.pixelColor(x, 0), QColor(Qt::white));
            QCOMPARE(picture.pixelColor(x, picture.height() - 1), QColor(Qt::white));
        }
        for (int y = 0; y < picture.height(); ++y) {
            QCOMPARE(picture.pixelColor(0, y), QColor(Qt::white));
            QCOMPARE(picture.pixelColor(picture.width() - 1, y), QColor(Qt::white));
        }
    }

    // In a 1280×800 window, and in the smaller one a first start opens, every
    // tool bar shows all its buttons; none hides behind an extension arrow.
    void everyToolBarFitsTheWindow_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("960x600") << QSize(960, 600);
    }
    void everyToolBarFitsTheWindow() {
        QFETCH(QSize, size);
        Frame().resize(size);
        QTRY_COMPARE(Frame().size(), size);
        Frame().layout()->activate();
        const QList<QToolBar*> bars = Frame().findChildren<QToolBar*>();
        QVERIFY(bars.size() >= 3);
        for (QToolBar* bar : bars) {
            for (QAction* action : bar->actions()) {
                if (action->isSeparator() || !action->isVisible()) {
                    continue;
                }
                const QWidget* button = bar->widgetForAction(action);
                QVERIFY2(button && button->isVisible(),
                         qPrintable(bar->windowTitle() + QStringLiteral(": ") + action->text()));
            }
        }
    }

    // The Inspect menu comes after the others but Signals, before Help; its
    // commands and the inspect tool bar's buttons each have a key and a
    // status-bar prompt.
    void inspectMenuAndToolBar() {
        const QList<QAction*> menus = Frame().menuBar()->actions();
        QCOMPARE(menus[menus.size() - 3]->text(), QStringLiteral("&Inspect"));
        const auto* bar = Frame().findChild<QToolBar*>(QStringLiteral("inspectToolBar"));
        QVERIFY(bar != nullptr);
        QCOMPARE(bar->actions().size(), 6);
        QList<QKeySequence> keys;
        for (QAction* action :
             {Act("inspect.selectCar"), Act("inspect.showInspector"), Act("inspect.follow"),
              Act("inspect.showRules"), Act("inspect.carNumbers"), Act("inspect.colourByReason"),
              Act("inspect.goToCar"), Act("log.russian"), Act("log.english"),
              Act("inspect.exportLog"), Act("inspect.exportHistory")}) {
            QVERIFY2(!action->shortcut().isEmpty(), qPrintable(action->text()));
            QVERIFY2(!action->statusTip().isEmpty(), qPrintable(action->text()));
            QVERIFY(!keys.contains(action->shortcut()));
            keys << action->shortcut();
            for (const QAction* existing : Frame().actions()) {
                QVERIFY(existing->data().toInt() == 0 ||
                        !existing->shortcuts().contains(action->shortcut()));
            }
        }
    }
};

} // namespace velmora

QTEST_MAIN(velmora::InspectorTest)
#include "inspector_test.moc"
