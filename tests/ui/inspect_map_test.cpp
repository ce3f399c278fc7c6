#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <memory>

#include "render/car_placement.hpp"
#include "render/inspect_overlay.hpp"
#include "render/scene_renderer.hpp"
#include "sim/directions.hpp"
#include "sim/grid_city.hpp"
#include "test_program.hpp"
#include "ui/car_inspector.hpp"
#include "ui/inspector_dock.hpp"

namespace velmora {

namespace {

// The colours of the marks, as a user tells them apart.
const QColor kZone(28, 126, 214, 110);
const QColor kStopLine(224, 49, 49);
const QColor kGap(245, 135, 0);
const QColor kHeldJunction(190, 75, 219);

// `mark` painted over `under`: an opaque mark hides it, a translucent one tints it.
QColor Over(const QColor& under, const QColor& mark) {
    const double a = mark.alphaF();
    return QColor::fromRgbF(under.redF() * (1 - a) + mark.redF() * a,
                            under.greenF() * (1 - a) + mark.greenF() * a,
                            under.blueF() * (1 - a) + mark.blueF() * a);
}

bool Close(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 &&
           std::abs(a.blue() - b.blue()) <= 12;
}

// Whether, within `radius` pixels of `at`, some pixel of `on` is `mark` painted
// over the same pixel of `off`, and visibly changed by it.
bool MarkNear(const QImage& on, const QImage& off, const QPoint& at, int radius,
              const QColor& mark) {
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (dx * dx + dy * dy > radius * radius || !on.rect().contains(p)) {
                continue;
            }
            const QColor before = off.pixelColor(p);
            const QColor after = on.pixelColor(p);
            if (Close(after, Over(before, mark)) && !Close(after, before)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// The map marks of the inspector: Follow, Show the rules and Car numbers, seen
// as a user sees them, in the pixels of the map.
class InspectMapTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestProgram> m_program;

    CMainFrame& Frame() { return m_program->frame; }
    CVelmoraView& View() { return Frame().View(); }
    CWorld& World() { return WorldForTest(m_program->document.m_simulation); }
    CCarInspector& Inspector() { return Frame().Inspector(); }
    CSelection& Selection() { return Frame().Selection(); }
    CSimulationController& Controller() { return Frame().Controller(); }
    QAction* Act(const char* name) { return Frame().Action(name); }

    void Step(int steps) {
        Controller().Simulation().Step(steps);
        emit Controller().WorldChanged();
    }
    // Puts car `car` `distance` pixels along the road from junction `from` to
    // `to`, in `state`, holding `to` while its state holds a junction.
    void Put(int car, int from, int to, int distance, int state) {
        CCar& c = World().m_cars[car];
        c.m_from = from;
        c.m_to = to;
        c.m_distance = distance;
        c.m_state = state;
        World().m_cars.Reindex();
        c.m_heldJunction = HoldsJunctionIn(state) ? to : -1;
        c.m_heldHeading = HoldsJunctionIn(state) ? c.Heading() : -1;
    }
    // The point `distance` pixels from junction `from` towards `to`, on the
    // screen.
    QPoint OnScreen(int from, int to, double distance) {
        const Junction& a = World().m_junctions[from];
        const Junction& b = World().m_junctions[to];
        const double t = distance / std::hypot(b.x - a.x, b.y - a.y);
        return View().FromMap(QPointF(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t).toPoint());
    }
    QPoint CarOnScreen(int car) {
        const CarPlacement place = PlacementOf(World().m_cars[car], World().m_junctions);
        return View().FromMap(QPoint(place.cx, place.cy));
    }
    QImage Grab() { return View().viewport()->grab().toImage(); }
    // What the screen shows of the map once the repaints asked for are done:
    // the window's backing store, painted by nothing here, so a repaint that
    // nobody asked for leaves the old picture.
    QImage Shown() {
        QTest::qWait(30);
        const QRect area(View().viewport()->mapTo(&Frame(), QPoint(0, 0)),
                         View().viewport()->size());
        return Frame()
            .screen()
            ->grabWindow(Frame().winId(), area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The map as it would be painted now.
    QImage Fresh() { return Grab().convertToFormat(QImage::Format_RGB32); }

  private slots:
    void init() {
        m_program = std::make_unique<TestProgram>();
        Frame().resize(900, 600);
        Frame().show();
        QVERIFY(QTest::qWaitForWindowExposed(&Frame()));
    }
    void cleanup() { m_program.reset(); }

    // At 400% the view shows a small piece of the city, which a driving car
    // leaves within a few dozen steps; with Follow on, whichever was chosen
    // first, it stays in sight at every step.
    void followKeepsTheCarInSight_data() {
        QTest::addColumn<bool>("follow");
        QTest::addColumn<bool>("followFirst");
        QTest::newRow("not following") << false << false;
        QTest::newRow("select, then follow") << true << false;
        QTest::newRow("follow, then select") << true << true;
    }
    void followKeepsTheCarInSight() {
        QFETCH(bool, follow);
        QFETCH(bool, followFirst);
        View().SetZoom(CVelmoraView::kMaxZoom);
        Act("inspect.follow")->setChecked(follow && followFirst);
        Selection().SelectCar(0);
        View().CentreOn(View().ToMap(CarOnScreen(0)));
        Act("inspect.follow")->setChecked(follow);
        // A margin of a car's size: the whole car is in sight, not only its
        // centre.
        const QRect sight = View().viewport()->rect().adjusted(120, 120, -120, -120);
        QVERIFY(sight.isValid());
        int leftSight = -1;
        for (int step = 1; step <= 300 && leftSight < 0; ++step) {
            Step(1);
            if (!sight.contains(CarOnScreen(0))) {
                leftSight = step;
            }
        }
        QCOMPARE(leftSight < 0, follow);
    }

    // Selecting a car while the simulation stands shows its ring at once, not
    // at the next scroll; the panel is open already, so nothing else moves.
    void selectingWhileStoppedDrawsTheRing() {
        Act("inspect.showInspector")->setChecked(true);
        View().CentreOn(View().ToMap(CarOnScreen(4)));
        const QImage plain = Shown();
        QCOMPARE(plain, Fresh());
        Selection().SelectCar(4);
        const QImage shown = Shown();
        QVERIFY(shown != plain);
        QCOMPARE(shown, Fresh());
    }

    // Following the blocker link moves the ring and the line to the blocker:
    // nothing stays on the car selected before.
    void blockerLinkMovesTheRings() {
        Act("inspect.showInspector")->setChecked(true);
        Step(1);
        const CCar& behind = World().m_cars[0];
        Put(4, behind.m_from, behind.m_to, behind.m_distance + 20, CarState::Driving);
        World().m_cars[0].m_state = CarState::WaitingBehindCar;
        Selection().SelectCar(0);
        QCOMPARE(Inspector().SelectedExplanation().blocker, 4);
        View().CentreOn(View().ToMap(CarOnScreen(0)));
        const QImage before = Shown();
        QCOMPARE(before, Fresh());
        emit Inspector().Dock().ReasonText()->linkActivated(QStringLiteral("car:4"));
        QCOMPARE(Selection().Car(), 4);
        const QImage after = Shown();
        QVERIFY(after != before);
        QCOMPARE(after, Fresh());
    }

    // Show the rules draws each distance the selected car's inputs test where
    // it lies on the car's road, and nothing once switched off.
    void rulesDrawTheDistancesOnTheRoad_data() {
        QTest::addColumn<int>("state");
        // Pixels before the junction the road leads to; < 0: beyond it.
        QTest::addColumn<int>("carBefore");
        QTest::addColumn<int>("markBefore");
        QTest::addColumn<QColor>("mark");
        QTest::addColumn<bool>("drawn");
        const int crossing = CarState::CrossingStraight;
        QTest::newRow("driving: approach zone") << 0 << 160 << 45 << kZone << true;
        QTest::newRow("driving: stop line") << 0 << 160 << 25 << kStopLine << true;
        QTest::newRow("driving: gap to the car ahead") << 0 << 160 << 120 << kGap << true;
        // The held junction's circle has a radius of 46 pixels.
        QTest::newRow("at the stop line: held junction")
            << int(CarState::AtStopLine) << 25 << -46 << kHeldJunction << true;
        QTest::newRow("crossing: held junction") << crossing << 25 << -46 << kHeldJunction << true;
        QTest::newRow("crossing: no stop line") << crossing << 25 << 25 << kStopLine << false;
    }
    void rulesDrawTheDistancesOnTheRoad() {
        QFETCH(int, state);
        QFETCH(int, carBefore);
        QFETCH(int, markBefore);
        QFETCH(QColor, mark);
        QFETCH(bool, drawn);
        // One car, on the road east from junction 0 to junction 1.
        while (World().m_cars.size() > 1) {
            World().RemoveCar(1);
        }
        Put(0, 0, 1, 0, state);
        const int length = World().m_cars[0].EdgeLength();
        World().m_cars[0].m_distance = length - carBefore;
        Selection().SelectCar(0);
        View().CentreOn(View().ToMap(OnScreen(0, 1, length / 2.0)));
        const QImage off = Grab();
        Act("inspect.showRules")->setChecked(true);
        const QImage on = Grab();
        const QPoint at = OnScreen(0, 1, length - markBefore);
        QCOMPARE(MarkNear(on, off, at, 10, mark), drawn);
        Act("inspect.showRules")->setChecked(false);
        QCOMPARE(Grab(), off);
    }

    // Wherever the car stands and at any zoom, the rules' tags all show,
    // none over another, nor over the car's ring and number, the legend or
    // the numbers of the cars around; near the junction the marks they name
    // lie a few pixels apart.
    void ruleTagsNeverOverlap_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("carBefore"); // pixels before the junction
        QTest::addColumn<double>("zoom");
        const struct {
            const char* name;
            int state;
            int carBefore;
        } places[] = {{"far from the junction", 0, 160},
                      {"entering the zone", 0, 62},
                      {"gap over the stop line", 0, 45},
                      {"approaching", int(CarState::Approaching), 35},
                      {"at the stop line", int(CarState::AtStopLine), 25}};
        for (const auto& place : places) {
            for (const double zoom : {0.4, 1.0, 4.0}) {
                QTest::addRow("%s at %g", place.name, zoom)
                    << place.state << place.carBefore << zoom;
            }
        }
    }
    void ruleTagsNeverOverlap() {
        QFETCH(int, state);
        QFETCH(int, carBefore);
        QFETCH(double, zoom);
        Put(0, 0, 1, 0, state);
        World().m_cars[0].m_distance = World().m_cars[0].EdgeLength() - carBefore;
        View().SetZoom(zoom);
        const CarPlacement place = PlacementOf(World().m_cars[0], World().m_junctions);
        View().CentreOn(QPoint(place.cx, place.cy));
        const QTransform toScreen = View().MapToScreen();
        // A legend just beside the car's stop line, and the numbers around.
        const QPointF stop = toScreen.map(QPointF(place.cx, place.cy));
        std::vector<QRectF> obstacles{QRectF(stop + QPointF(40, -20), QSizeF(120, 60))};
        const QRect around(place.cx - 200, place.cy - 200, 400, 400);
        for (const CarNumberTag& number :
             CarNumberTags(World(), around, 0, View().viewport()->font())) {
            obstacles.push_back(toScreen.mapRect(number.box));
        }
        const std::vector<RuleTag> tags =
            LayOutRuleTags(World(), 0, RuleTagFont(View().viewport()->font()), toScreen, obstacles);
        QCOMPARE(tags.size(), std::size_t(HoldsJunctionIn(state) ? 4 : 3));
        obstacles.push_back(toScreen.mapRect(SelectionBox(QPoint(place.cx, place.cy))));
        for (std::size_t i = 0; i < tags.size(); ++i) {
            QCOMPARE(tags[i].box.height() < 20, true);
            for (const QRectF& obstacle : obstacles) {
                QVERIFY2(!tags[i].box.intersects(obstacle), qPrintable(tags[i].text));
            }
            for (std::size_t j = i + 1; j < tags.size(); ++j) {
                QVERIFY2(!tags[i].box.intersects(tags[j].box),
                         qPrintable(tags[i].text + QStringLiteral(" / ") + tags[j].text));
            }
        }
    }

    // The legends keep their size on the screen at any zoom: the reason
    // legend in the top-left corner, and far out the key of the marks.
    void legendsKeepTheirSizeOnScreen_data() {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("overview");
        QTest::newRow("400%") << 4.0 << false;
        QTest::newRow("100%") << 1.0 << false;
        QTest::newRow("fit") << 0.0 << true;
    }
    void legendsKeepTheirSizeOnScreen() {
        QFETCH(double, zoom);
        QFETCH(bool, overview);
        if (overview) {
            // A city too big to fit the view but far out.
            Controller().Simulation().Load([](CWorld& world) {
                const GridCity city{8, 8};
                world.m_junctions = city.Build();
                world.m_background.width = city.MapWidth();
                world.m_background.height = city.MapHeight();
                world.m_background.pixels.assign(
                    static_cast<std::size_t>(city.MapWidth()) * city.MapHeight(), 0xFF808080u);
                world.CreateInitialFleet();
            });
        }
        View().SetZoom(zoom);
        const bool far = View().Zoom() < CSceneRenderer::kOverviewScale;
        QCOMPARE(far, overview);
        Act("inspect.colourByReason")->setChecked(true);
        const QImage shown = Fresh();
        QImage scratch(1, 1, QImage::Format_RGB32);
        QPainter measure(&scratch);
        measure.setFont(View().viewport()->font());
        const QSize legend = LegendSize(measure, ReasonLegend(Inspector().Counts()));
        // Across the legend's top margin the pale box runs from border to
        // border: as wide as the legend is, in screen pixels.
        int pale = 0;
        while (shown.pixelColor(11 + pale, 14).lightness() > 225) {
            ++pale;
        }
        QVERIFY2(std::abs(pale - (legend.width() - 2)) <= 2,
                 qPrintable(QStringLiteral("%1 / %2").arg(pale).arg(legend.width())));
        // The far key sits in the bottom-left corner only when far out.
        const QColor corner = shown.pixelColor(14, shown.height() - 14);
        QCOMPARE(corner.lightness() > 230, overview);
    }

    // Two cars on one spot look like one: a tag beside them counts them.
    void stackedCarsAreCounted() {
        Put(2, 4, 5, 100, CarState::Driving);
        Put(6, 4, 5, 100, CarState::Driving);
        View().CentreOn(View().ToMap(CarOnScreen(2)));
        const QImage shown = Grab();
        const CCar& car = World().m_cars[2];
        const QRect map(0, 0, 1 << 20, 1 << 20);
        QCOMPARE(FindCarStacks(World(), map),
                 std::vector<CarStack>({{QPoint(car.m_drawX, car.m_drawY), 2}}));
        int ink = 0;
        const QRect tag(CarOnScreen(2) + QPoint(7, 9), QSize(20, 12));
        for (int y = tag.top(); y <= tag.bottom(); ++y) {
            for (int x = tag.left(); x <= tag.right(); ++x) {
                ink += Close(shown.pixelColor(x, y), QColor(176, 60, 0));
            }
        }
        QVERIFY2(ink >= 6, qPrintable(QString::number(ink)));
        Put(6, 4, 5, 160, CarState::Driving);
        Grab();
        QVERIFY(FindCarStacks(World(), map).empty());
    }

    // Car numbers put each car's number over it on a pale tag: dark ink and a
    // pale patch appear just above the car, or above the selected car's ring,
    // and go again when switched off.
    void carNumbersLabelEveryCar_data() {
        QTest::addColumn<int>("car");
        QTest::addColumn<bool>("selected");
        QTest::newRow("car 0") << 0 << false;
        QTest::newRow("car 11, two digits") << 11 << false;
        QTest::newRow("car 5, selected") << 5 << true;
    }
    void carNumbersLabelEveryCar() {
        QFETCH(int, car);
        QFETCH(bool, selected);
        for (int j = 0; World().m_cars.size() <= car; ++j) {
            World().AddCar(j % 9);
        }
        // Halfway along the road from the middle junction, away from the others.
        Put(car, 4, 5, 100, CarState::Driving);
        Selection().SelectCar(selected ? car : -1);
        View().CentreOn(View().ToMap(CarOnScreen(car)));
        const QImage off = Grab();
        Act("inspect.carNumbers")->setChecked(true);
        const QImage on = Grab();
        // The ring's radius is 21 pixels.
        const int above = selected ? 31 : 19;
        const QRect tag(CarOnScreen(car) - QPoint(14, above + 7), QSize(28, 12));
        int ink = 0;
        int patch = 0;
        for (int y = tag.top(); y <= tag.bottom(); ++y) {
            for (int x = tag.left(); x <= tag.right(); ++x) {
                const QColor after = on.pixelColor(x, y);
                if (Close(after, off.pixelColor(x, y))) {
                    continue;
                }
                ink += after.lightness() < 60;
                patch += after.lightness() > 230;
            }
        }
        QVERIFY2(ink >= 6, qPrintable(QString::number(ink)));
        QVERIFY2(patch >= 20, qPrintable(QString::number(patch)));
        Act("inspect.carNumbers")->setChecked(false);
        QCOMPARE(Grab(), off);
    }
};

} // namespace velmora

QTEST_MAIN(velmora::InspectMapTest)
#include "inspect_map_test.moc"
