#include <QDockWidget>
#include <QFontInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <memory>

#include "render/overview_marks.hpp"
#include "sim/automaton_table.hpp"
#include "sim/car_status.hpp"
#include "test_city.hpp"
#include "test_program.hpp"
#include "ui/automaton_diagram.hpp"
#include "ui/automaton_key.hpp"
#include "ui/car_inspector.hpp"
#include "ui/chart_key.hpp"
#include "ui/city_panels.hpp"
#include "ui/inspector_dock.hpp"
#include "ui/light_strip.hpp"
#include "ui/statistics_panel.hpp"

namespace velmora {

namespace {

// Whether `label` has all the room its whole text asks for.
bool ShowsWholeText(const QLabel& label) {
    const QSize wanted = label.hasHeightForWidth() ? QSize(label.minimumSizeHint().width(),
                                                           label.heightForWidth(label.width()))
                                                   : label.sizeHint();
    return label.isVisible() && label.width() >= wanted.width() &&
           label.height() >= wanted.height();
}

// A city of `count` junctions without lights: only the number of rows counts.
void MakeJunctions(CWorld& world, int count) {
    world.m_junctions.assign(static_cast<std::size_t>(count), Junction{});
    for (Junction& junction : world.m_junctions) {
        junction.kind = -1;
    }
}

} // namespace

class DockReadabilityTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestProgram> m_program;
    CMainFrame& Frame() { return m_program->frame; }

    // The window as a user sets it up to watch a car: the inspector on a car,
    // the Statistics and Light Phases docks open.
    void OpenEverything(const QSize& size) {
        Frame().resize(size);
        Frame().show();
        QVERIFY(QTest::qWaitForWindowExposed(&Frame()));
        Frame().Selection().SelectCar(0);
        Frame().Action("inspect.showInspector")->setChecked(true);
        Frame().Panels().StatisticsDock()->show();
        Frame().Panels().LightDock()->show();
        QTRY_COMPARE(Frame().size(), size);
        QCoreApplication::processEvents();
    }

  private slots:
    void init() { m_program = std::make_unique<TestProgram>(); }
    void cleanup() { m_program.reset(); }

    // At any width, in the dock's own font or a larger one, and whichever
    // transition is bold, no label of the diagram lies on another, each is at
    // least as large as the text around it and all lie inside the diagram.
    void diagramLabelsStayApartAndReadable_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("fontPixels"); // 0: the application's font
        QTest::addColumn<int>("transition");
        QTest::newRow("narrow dock") << 300 << 0 << -1;
        QTest::newRow("1280x800 dock, stop line bold") << 440 << 0 << FindTransition(4, 4);
        QTest::newRow("1920x1080 dock") << 640 << 0 << FindTransition(2, 5);
        QTest::newRow("wide") << 1100 << 0 << -1;
        QTest::newRow("narrow, large text") << 300 << 20 << FindTransition(0, 2);
        QTest::newRow("wide, large text") << 900 << 20 << -1;
    }
    void diagramLabelsStayApartAndReadable() {
        QFETCH(int, width);
        QFETCH(int, fontPixels);
        QFETCH(int, transition);
        CAutomatonDiagram diagram;
        if (fontPixels > 0) {
            QFont font = diagram.font();
            font.setPixelSize(fontPixels);
            diagram.setFont(font);
        }
        diagram.resize(width, diagram.heightForWidth(width));
        diagram.SetCurrent(transition < 0 ? 0 : kTransitions[transition].from, transition);
        QVERIFY(diagram.LabelPixels() >= QFontInfo(diagram.font()).pixelSize());
        const std::vector<QRectF> boxes = diagram.LabelBoxes();
        QCOMPARE(boxes.size(), std::size(kTransitions));
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            QVERIFY2(QRectF(diagram.rect()).contains(boxes[i]), kTransitions[i].condition);
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                QVERIFY2(!boxes[i].intersects(boxes[j]),
                         qPrintable(QStringLiteral("%1 → %2 on %3 → %4")
                                        .arg(kTransitions[i].from)
                                        .arg(kTransitions[i].to)
                                        .arg(kTransitions[j].from)
                                        .arg(kTransitions[j].to)));
            }
        }
    }

    // The diagram takes the dock's width, so it grows with the dock; its key
    // shows every entry whole.
    // The heights a layout asked for before are not kept past a new font.
    void diagramHeightFollowsItsFont() {
        CAutomatonDiagram diagram;
        const int before = diagram.heightForWidth(500);
        QFont font = diagram.font();
        font.setPixelSize(QFontInfo(font).pixelSize() * 2);
        diagram.setFont(font);
        CAutomatonDiagram fresh;
        fresh.setFont(font);
        QCOMPARE(diagram.heightForWidth(500), fresh.heightForWidth(500));
        QVERIFY(diagram.heightForWidth(500) > before);
    }

    void diagramGrowsWithTheDock_data() {
        QTest::addColumn<int>("dockWidth");
        QTest::newRow("narrow") << 380;
        QTest::newRow("wide") << 760;
    }
    void diagramGrowsWithTheDock() {
        QFETCH(int, dockWidth);
        OpenEverything(QSize(1600, 1000));
        QDockWidget* dock = &Frame().Inspector().Dock();
        Frame().resizeDocks({dock}, {dockWidth}, Qt::Horizontal);
        QTRY_VERIFY(std::abs(dock->width() - dockWidth) < 10);
        const CAutomatonDiagram* diagram = Frame().Inspector().Dock().Diagram();
        QTRY_VERIFY(diagram->width() > dockWidth * 8 / 10);
        QCOMPARE(diagram->height(), diagram->heightForWidth(diagram->width()));
        const CAutomatonKey* key = Frame().Inspector().Dock().Key();
        for (int i = 0; i < 7; ++i) {
            for (const char* name : {kInputNames[i].name, kOutputNames[i].name}) {
                const QLabel* entry = key->Entry(QString::fromUtf8(name));
                QVERIFY2(entry != nullptr && ShowsWholeText(*entry), name);
            }
            QVERIFY(key->Entry(QString::fromUtf8(kInputNames[i].name))
                        ->text()
                        .contains(QString::fromUtf8(kInputMeanings[i]).toHtmlEscaped()));
            QVERIFY(key->Entry(QString::fromUtf8(kOutputNames[i].name))
                        ->text()
                        .contains(QString::fromUtf8(kActionMeanings[i]).toHtmlEscaped()));
        }
    }

    // In the window at the usual screen sizes, with everything open, each
    // entry of the Statistics keys has the room for its whole text.
    void statisticsKeysAreNeverShortened_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void statisticsKeysAreNeverShortened() {
        QFETCH(QSize, size);
        OpenEverything(size);
        const CStatisticsPanel& panel = Frame().Panels().Statistics();
        const QList<QLabel*>& states = panel.StateKey().Labels();
        QCOMPARE(states.size(), CarState::Count);
        for (const StatusEntry& entry : kStateTable) {
            const QString words = QString::fromUtf8(entry.label.data(), entry.label.size());
            QVERIFY2(std::any_of(states.begin(), states.end(),
                                 [&](const QLabel* l) { return l->text().contains(words); }),
                     qPrintable(words));
        }
        for (const CChartKey* key : {&panel.StateKey(), &panel.WaitKey()}) {
            for (const QLabel* label : key->Labels()) {
                QVERIFY2(ShowsWholeText(*label), qPrintable(label->text()));
                const QRect inPanel(label->mapTo(&panel, QPoint()), label->size());
                QVERIFY2(panel.rect().contains(inPanel), qPrintable(label->text()));
            }
        }
    }

    // Rows are as tall as a line of text and labelled with their junction's
    // number; a city too tall for the dock scrolls to its last junction, and
    // only the rows in sight are laid out.
    void lightRowsAreLabelledAndScroll_data() {
        QTest::addColumn<int>("junctions");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("small town") << 6 << false;
        QTest::newRow("100 x 100 city") << 10000 << true;
    }
    void lightRowsAreLabelledAndScroll() {
        QFETCH(int, junctions);
        QFETCH(bool, scrolls);
        CWorld world;
        MakeJunctions(world, junctions);
        CLightStrip strip(world);
        strip.resize(700, 260);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        for (int step = 0; step < 50; ++step) {
            strip.RecordStep();
        }
        QVERIFY(strip.RowHeight() >= strip.fontMetrics().height());
        QCOMPARE(strip.VerticalBar()->isVisible(), scrolls);
        for (const bool atEnd : {false, true}) {
            strip.VerticalBar()->setValue(atEnd ? strip.VerticalBar()->maximum() : 0);
            const std::vector<CLightStrip::RowLabel> rows = strip.VisibleRowLabels();
            QVERIFY(!rows.empty());
            QVERIFY(rows.size() <=
                    static_cast<std::size_t>(strip.height() / strip.RowHeight() + 2));
            QCOMPARE(rows.front().junction, atEnd ? junctions - static_cast<int>(rows.size()) : 0);
            QCOMPARE(rows.back().junction,
                     atEnd || !scrolls ? junctions - 1 : static_cast<int>(rows.size()) - 1);
            for (const CLightStrip::RowLabel& row : rows) {
                QCOMPARE(row.box.height(), strip.RowHeight());
                QVERIFY(row.box.right() < strip.CellArea().left());
                QVERIFY(row.box.width() >=
                        strip.fontMetrics().horizontalAdvance(QString::number(row.junction)));
            }
            if (atEnd) {
                QVERIFY(rows.back().box.bottom() <= strip.CellArea().bottom() + 1);
            }
        }
    }

    // The step axis names steps at round intervals, inside the cells' width
    // and ending at most at the newest step.
    void lightStepAxisNamesRoundSteps_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("steps");
        QTest::newRow("narrow, ring full") << 260 << 1234;
        QTest::newRow("wide, few steps") << 1400 << 30;
    }
    void lightStepAxisNamesRoundSteps() {
        QFETCH(int, width);
        QFETCH(int, steps);
        CWorld world;
        BuildTestCity(world);
        CLightStrip strip(world);
        strip.resize(width, 200);
        strip.show(); // a strip records only while it shows
        for (int step = 0; step < steps; ++step) {
            world.Step();
            strip.RecordStep();
        }
        const std::vector<CLightStrip::Tick> ticks = strip.StepTicks();
        QVERIFY(ticks.size() >= 2);
        const int64_t interval = ticks[1].step - ticks[0].step;
        QVERIFY(interval > 0);
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            QCOMPARE(ticks[i].step % interval, 0);
            QVERIFY(ticks[i].step <= steps && ticks[i].step > steps - CLightStrip::kSteps);
            QVERIFY(ticks[i].x >= strip.CellArea().left() &&
                    ticks[i].x <= strip.CellArea().right());
            if (i > 0) {
                QCOMPARE(ticks[i].step - ticks[i - 1].step, interval);
            }
        }
    }

    // Over a cell the tooltip names its junction and step and shows its
    // colour as the map's key does; the key follows for every colour.
    void lightToolTipUsesTheMapsColours() {
        OpenEverything(QSize(1280, 800));
        for (int step = 0; step < 30; ++step) {
            Frame().Action("time.step")->trigger();
        }
        CLightStrip& strip = Frame().Panels().LightStrip();
        const QRect cells = strip.CellArea();
        const CLightStrip::RowLabel row = strip.VisibleRowLabels().front();
        const QPoint at(cells.right() - 1, row.box.center().y());
        QHelpEvent help(QEvent::ToolTip, at, strip.mapToGlobal(at));
        QCoreApplication::sendEvent(&strip, &help);
        const QString tip = QToolTip::text();
        QVERIFY2(tip.contains(QStringLiteral("Junction %1").arg(row.junction)), qPrintable(tip));
        QVERIFY(tip.contains(QColor::fromRgb(strip.CellColour(row.junction, 0)).name()));
        for (const LegendRow& key : COverviewMarks::LightKey()) {
            QVERIFY(tip.contains(key.colour.name()));
            QVERIFY(tip.contains(key.label.toHtmlEscaped()));
        }
    }
};

} // namespace velmora

QTEST_MAIN(velmora::DockReadabilityTest)
#include "dock_readability_test.moc"
