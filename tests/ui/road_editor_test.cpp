/*
 * Drives the road editor through a real main window, with mouse and key events on the map, and
 * checks the junction graph, the cars, the messages and the saved files that result. init builds a
 * fresh window and dialog script before each test or data row, and cleanup checks the script and
 * removes both, so no program state passes between them. Many tests begin with StartCity, whose
 * two roads and two undo steps their later counts rest on; others use the city the program starts
 * with, or open one written to a temporary folder. Edits go in by gestures or straight through
 * Make, and results are read back from the controller's world. An answer to a dialog must be
 * queued before the call that raises it.
 */
#include <QFileDialog>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "edit/graph_queries.hpp"
#include "edit/new_city.hpp"
#include "load/snapshot.hpp"
#include "load/world_loader.hpp"
#include "modal_script.hpp"
#include "test_city.hpp"
#include "test_program.hpp"
#include "test_world.hpp"
#include "ui/city_commands.hpp"
#include "ui/document_commands.hpp"
#include "ui/road_editor.hpp"
#include "ui/status_bar.hpp"

namespace velmora {

namespace {

using Tool = CRoadEditor::Tool;

// The new city of every test but one: 5 × 4 lattice points.
constexpr int kColumns = 5;
constexpr int kRows = 4;

// Points are stored row by row, so the index is row * 5 + column: (2, 1) is 1 * 5 + 2 = 7 and (1,
// 2) is 11. Nothing checks the range; column must stay within 0 to 4 and row within 0 to 3.
QPoint LatticePoint(int column, int row) {
    const edit::MapPoint point =
        edit::NewCityLattice(kColumns, kRows).Points()[row * kColumns + column];
    return QPoint(point.x, point.y);
}

// A share of 0 gives `a` and 1 gives `b`. QPoint rounds the scaled offset to whole pixels, so an
// odd distance has no exact middle: 175 * 0.5 becomes 88.
QPoint Between(const QPoint& a, const QPoint& b, double share = 0.5) {
    return a + (b - a) * share;
}

// The start of most tests: junctions A (1, 1), B (2, 1) and C (1, 2), with
// the roads A–B (east) and A–C (south).
const QPoint kA = LatticePoint(1, 1);
const QPoint kB = LatticePoint(2, 1);
const QPoint kC = LatticePoint(1, 2);

// Compares raw bytes, so junctions must match in order as well as in content, down to fields no
// test names. The size check comes first because memcmp reads a.size() junctions from both
// vectors.
bool SameGraph(const std::vector<Junction>& a, const std::vector<Junction>& b) {
    return a.size() == b.size() &&
           std::memcmp(a.data(), b.data(), a.size() * sizeof(Junction)) == 0;
}

// The simulation in `world`, whatever folder it came from, without the cars'
// drawn positions, which painting changes.
std::string SimulationOf(const CWorld& world) {
    // The second and third arguments are the same for all worlds, so the texts of two worlds can
    // be compared even if they were loaded from different places.
    nlohmann::json root = nlohmann::json::parse(SnapshotText(world, 0, "folder"));
    for (nlohmann::json& car : root["cars"]) {
        car.erase("drawX");
        car.erase("drawY");
    }
    // nlohmann::json keeps object keys sorted, so equal contents dump to equal strings and the
    // results can be compared with ==.
    return root.dump();
}

} // namespace

class RoadEditorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestProgram> m_program;
    // Must exist before the program and outlive it, so that a dialog raised while the window is
    // built or torn down still finds the script installed. init and cleanup keep that order by
    // hand.
    std::unique_ptr<ModalScript> m_script;

    CMainFrame& Frame() { return m_program->frame; }
    CVelmoraView& View() { return Frame().View(); }
    CRoadEditor& Editor() { return Frame().Editor(); }
    const CWorld& World() { return Frame().Controller().World(); }
    // A reference into the live world, which shows the graph as it is now. Tests that compare
    // before and after take a copy of the vector first.
    const std::vector<Junction>& Junctions() { return World().m_junctions; }
    int Roads() { return static_cast<int>(edit::Roads(Junctions()).size()); }
    QString Message() { return Frame().statusBar()->currentMessage(); }

    // Converted anew for each event, so a position follows the view's current mapping. The result
    // is in viewport coordinates, which is why the mouse events go to viewport() and not to the
    // view itself.
    QPoint OnScreen(const QPoint& map) { return View().FromMap(map); }
    void Click(const QPoint& map) {
        QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, OnScreen(map));
    }
    // Presses at `from`, moves to `to` on the way and stops there.
    void Press(const QPoint& from) {
        QTest::mousePress(View().viewport(), Qt::LeftButton, {}, OnScreen(from));
    }
    void MoveTo(const QPoint& to) { QTest::mouseMove(View().viewport(), OnScreen(to)); }
    void Release(const QPoint& to) {
        QTest::mouseRelease(View().viewport(), Qt::LeftButton, {}, OnScreen(to));
    }
    // Moves in two stages, half-way and then to the end, so the tool sees the drag under way
    // before the release. Tests that look at the editor in mid-drag call Press, MoveTo and Release
    // themselves.
    void Drag(const QPoint& from, const QPoint& to) {
        Press(from);
        MoveTo(Between(from, to));
        MoveTo(to);
        Release(to);
    }
    // Equal points mean a click and different ones a drag. The data tables rely on this: a row for
    // a clicking tool gives the same point twice.
    void Gesture(Tool tool, const QPoint& from, const QPoint& to) {
        Editor().Choose(tool);
        if (from == to) {
            Click(from);
        } else {
            Drag(from, to);
        }
    }
    // A new city with A, B and C, drawn with the tool.
    void StartCity() {
        QVERIFY(Frame().Cities().NewCity(kColumns, kRows));
        // A new city starts with the road tool chosen, so the drags below need no Choose. If that
        // default changed, they would draw nothing and this check would say why.
        QCOMPARE(Editor().CurrentTool(), CRoadEditor::ToolDrawRoad);
        // Both drags start at A, and the second one reuses the junction the first one made, hence
        // three junctions and not four. Each drag is a single undo step, although it makes
        // junctions as well as a road.
        Drag(kA, kB);
        Drag(kA, kC);
        QCOMPARE(Junctions().size(), std::size_t{3});
        QCOMPARE(Roads(), 2);
    }
    // Validate returns an empty string for a consistent world. Comparing strings instead of
    // testing for empty puts the world's complaint into the failure output.
    void ExpectValid() { QCOMPARE(QString::fromStdString(World().Validate()), QString()); }

  private slots:
    // QTest calls this before each data row as well as before each plain test. The window has to
    // be exposed before the first gesture, since the mouse events are aimed at a laid-out
    // viewport.
    void init() {
        m_script = std::make_unique<ModalScript>();
        m_program = std::make_unique<TestProgram>();
        Frame().resize(960, 600);
        Frame().show();
        QVERIFY(QTest::qWaitForWindowExposed(&Frame()));
    }
    // Fails a test that met a dialog it had queued no answer for, and also one that queued an
    // answer no dialog asked for. So a queued answer is itself a check that the dialog appears.
    void cleanup() {
        QCOMPARE(m_script->Unexpected(), 0);
        QCOMPARE(m_script->Pending(), 0);
        m_program.reset();
        m_script.reset();
    }

    // Each tool, by the mouse on the map, makes its edit.
    void eachToolMakesItsEdit_data() {
        // The counts are totals after the edit, starting from StartCity's 3 junctions and 2 roads.
        // Drawing from the middle of A–B to a free point, for example, splits A–B (4 junctions, 3
        // roads) and then adds an end and a road (5 and 4).
        QTest::addColumn<int>("tool");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<int>("junctions");
        QTest::addColumn<int>("roads");
        // A junction that stands there afterwards, and one that does not.
        QTest::addColumn<QPoint>("standing");
        QTest::addColumn<QPoint>("gone");
        // A place where no junction stands, for the edits that take none away; the check for the
        // gone junction then passes by itself.
        const QPoint none(-1000, -1000);
        const QPoint far = LatticePoint(4, 3);
        QTest::newRow("add junction")
            << int(Tool::ToolAddJunction) << far << far << 4 << 2 << far << none;
        // The click is 12 + 9 = 21 pixels off the lattice point, well beyond the 5 that the check
        // allows, so the row passes only if the junction has snapped to `far`.
        QTest::newRow("add junction off the lattice snaps")
            << int(Tool::ToolAddJunction) << far + QPoint(12, -9) << far + QPoint(12, -9) << 4 << 2
            << far << none;
        // On the road A–B half-way, which it splits there.
        QTest::newRow("add junction on a road")
            << int(Tool::ToolAddJunction) << Between(kA, kB) << Between(kA, kB) << 4 << 3
            << Between(kA, kB) << none;
        QTest::newRow("draw road between two points")
            << int(Tool::ToolDrawRoad) << LatticePoint(3, 0) << LatticePoint(4, 0) << 5 << 3
            << LatticePoint(4, 0) << none;
        // B is reused as the start, so one junction is added here, where the row above adds two.
        QTest::newRow("draw road from a junction")
            << int(Tool::ToolDrawRoad) << kB << LatticePoint(3, 1) << 4 << 3 << LatticePoint(3, 1)
            << none;
        // Splitting the road A–B half-way, for the new road's end.
        QTest::newRow("draw road from a road")
            << int(Tool::ToolDrawRoad) << Between(kA, kB) << LatticePoint(1, 3) << 5 << 4
            << Between(kA, kB) << none;
        // The same road as in the row above with its ends swapped, so the split happens at the
        // release instead of the press; the counts must not differ.
        QTest::newRow("draw road onto a road")
            << int(Tool::ToolDrawRoad) << LatticePoint(1, 3) << Between(kA, kB) << 5 << 4
            << Between(kA, kB) << none;
        QTest::newRow("move junction") << int(Tool::ToolMoveJunction) << kB << LatticePoint(2, 0)
                                       << 3 << 2 << LatticePoint(2, 0) << kB;
        // Both roads meet at A and go with it. B and C stay as junctions without roads.
        QTest::newRow("delete junction") << int(Tool::ToolDelete) << kA << kA << 2 << 0 << kB << kA;
        // Takes the road but not its ends: B keeps standing although no road reaches it any more.
        QTest::newRow("delete road")
            << int(Tool::ToolDelete) << Between(kA, kB) << Between(kA, kB) << 3 << 1 << kA << none;
        QTest::newRow("split road") << int(Tool::ToolSplit) << Between(kA, kB) << Between(kA, kB)
                                    << 4 << 3 << Between(kA, kB) << none;
    }
    void eachToolMakesItsEdit() {
        QFETCH(int, tool);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(int, junctions);
        QFETCH(int, roads);
        StartCity();
        Gesture(Tool(tool), from, to);
        QCOMPARE(int(Junctions().size()), junctions);
        QCOMPARE(Roads(), roads);
        QFETCH(QPoint, standing);
        QFETCH(QPoint, gone);
        // The distance is |dx| + |dy|, so a junction (3, 2) away still counts as being there and
        // one (3, 3) away does not.
        const auto junctionAt = [&](const QPoint& at) {
            return std::any_of(Junctions().begin(), Junctions().end(), [&](const Junction& j) {
                return (QPoint(j.x, j.y) - at).manhattanLength() <= 5;
            });
        };
        QVERIFY2(junctionAt(standing), qPrintable(QStringLiteral("junction %1: (%2, %3)")
                                                      .arg(Junctions().size() - 1)
                                                      .arg(Junctions().back().x)
                                                      .arg(Junctions().back().y)));
        QVERIFY(!junctionAt(gone));
        ExpectValid();
        QVERIFY(Editor().UndoStack().canUndo());
    }

    // A refused edit changes nothing and says why, during the drag and after.
    void refusedEditShowsItsMessage_data() {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QString>("words");
        QTest::newRow("roads already joined")
            << int(Tool::ToolDrawRoad) << kA << kB << QStringLiteral("already joined");
        // A to (2, 2) heads East, where A's road to B leaves.
        QTest::newRow("heading slot taken")
            << int(Tool::ToolDrawRoad) << kA << LatticePoint(2, 2) << QStringLiteral("East");
        // A–C is too short to split: its halves would be 87 pixels, as the next row's message
        // says. The halves of A–B are long enough, which is why the tests of successful splits use
        // that road.
        QTest::newRow("split too short")
            << int(Tool::ToolSplit) << Between(kA, kC) << Between(kA, kC) << QStringLiteral("100");
        // The position and length in this text follow from the lattice of the new city, so
        // changing kColumns, kRows or the lattice's spacing means working them out again.
        QTest::newRow("junction on a road too short to split")
            << int(Tool::ToolAddJunction) << Between(kA, kC) << Between(kA, kC)
            << QStringLiteral("to the new junction at (455, 405) would be 87 pixels long");
    }
    void refusedEditShowsItsMessage() {
        QFETCH(int, tool);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QString, words);
        StartCity();
        const std::vector<Junction> before = Junctions();
        Editor().Choose(Tool(tool));
        if (from == to) {
            Click(from);
        } else {
            // Stops before the release, because the refusal has to be known while the road is
            // still being dragged. The status bar must show the same text as Refusal() at that
            // moment.
            Press(from);
            MoveTo(to);
            QVERIFY2(Editor().Refusal().contains(words), qPrintable(Editor().Refusal()));
            QCOMPARE(Message(), Editor().Refusal());
            Release(to);
        }
        QVERIFY2(Message().contains(words), qPrintable(Message()));
        QVERIFY(SameGraph(Junctions(), before));
        // The two steps are StartCity's roads; a refused edit must not leave an undo step of its
        // own.
        QCOMPARE(Editor().UndoStack().count(), 2);
    }

    // Ctrl+Z takes edits back to the very bytes of the graph before them,
    // Ctrl+Shift+Z makes them again.
    void undoAndRedoRestoreTheGraph() {
        // Four gestures make four undo steps, the last one included, although it adds two
        // junctions and a road. StartCity's two steps lie beneath them, so four undos end exactly
        // at `start` and not at an empty city.
        StartCity();
        const std::vector<Junction> start = Junctions();
        Gesture(Tool::ToolSplit, Between(kA, kB), Between(kA, kB));
        Gesture(Tool::ToolMoveJunction, kC, LatticePoint(0, 2));
        Gesture(Tool::ToolDelete, kA, kA);
        Gesture(Tool::ToolDrawRoad, LatticePoint(3, 2), LatticePoint(3, 3));
        const std::vector<Junction> edited = Junctions();
        for (int i = 0; i < 4; ++i) {
            // The keys go to the window, so this covers the shortcuts as well as the undo stack
            // behind them. The graph is validated after each undo, since a broken state in between
            // could be hidden by the next one.
            QTest::keyClick(&Frame(), Qt::Key_Z, Qt::ControlModifier);
            ExpectValid();
        }
        QVERIFY(SameGraph(Junctions(), start));
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(&Frame(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        }
        QVERIFY(SameGraph(Junctions(), edited));
    }

    // Edits apply while the cars drive; those on a road taken away leave,
    // and the status bar counts them.
    void deletingARoadWhileRunningRemovesItsCars() {
        CSimulationController& controller = Frame().Controller();
        for (int i = 0; i < 40; ++i) {
            controller.StepOnce();
        }
        std::optional<edit::Road> busy;
        int cars = 0;
        for (const edit::Road& road : edit::Roads(Junctions())) {
            // Keeps the road with the most cars. The comparison is strict, so a road with none is
            // never chosen and `busy` stays empty if all roads are empty, which the check after
            // the loop reports.
            if (const int on = edit::CarsOnRoad(World(), road.a, road.b); on > cars) {
                busy = road;
                cars = on;
            }
        }
        QVERIFY(busy.has_value());
        const std::size_t fleet = World().m_cars.size();
        controller.Play();
        Editor().Choose(Tool::ToolDelete);
        // The roads name their ends by index into the junctions. Both references are used up in
        // working out the click's position, before the deletion changes the vector they point
        // into.
        const Junction& a = Junctions()[busy->a];
        const Junction& b = Junctions()[busy->b];
        Click(Between(QPoint(a.x, a.y), QPoint(b.x, b.y)));
        QCOMPARE(World().m_cars.size(), fleet - cars);
        ExpectValid();
        QCOMPARE(Message(), cars == 1 ? QStringLiteral("1 car removed with the road")
                                      : QStringLiteral("%1 cars removed with the road").arg(cars));
        // Runs the event loop for 200 ms, so the simulation can go on over the changed graph
        // before the world is validated again.
        QTest::qWait(200);
        QVERIFY(controller.IsRunning());
        controller.Stop();
        ExpectValid();
    }

    // Edits of the roads are changes that closing would lose, until saved.
    void editsAreUnsavedChanges() {
        StartCity();
        QCOMPARE(ShownTitle(Frame()), QStringLiteral("Untitled* - Velmora"));
        QString told;
        // `told` is captured by reference, which holds because the dialog is answered inside the
        // MayDiscardChanges call below. The cast to a reference throws if some other kind of
        // dialog turns up.
        m_script->Expect([&told](QDialog& dialog) {
            told = dynamic_cast<QMessageBox&>(dialog).informativeText();
            return int(QMessageBox::Cancel);
        });
        // Cancel has to come back as a refusal to discard. The 2 edits in the text are StartCity's
        // two drags.
        QVERIFY(!Frame().DocumentCommands().MayDiscardChanges());
        QCOMPARE(told, QStringLiteral("It has had 2 edits of its roads since it was last loaded "
                                      "or saved. If you do not save it, that is lost."));
    }

    // The count of the cars removed goes with the city it was about, as
    // soon as another one is shown.
    void carsRemovedNoticeGoesWithTheCity_data() {
        QTest::addColumn<bool>("open");
        QTest::newRow("new city") << false;
        QTest::newRow("open") << true;
    }
    void carsRemovedNoticeGoesWithTheCity() {
        QFETCH(bool, open);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("city"));
        // Saved before any step or edit, so the "open" row has an intact city to go back to.
        QVERIFY(Frame().Cities().SaveCity(folder));
        for (int i = 0; i < 40; ++i) {
            Frame().Controller().StepOnce();
        }
        Editor().Choose(Tool::ToolDelete);
        for (const edit::Road& road : edit::Roads(Junctions())) {
            if (edit::CarsOnRoad(World(), road.a, road.b) > 0) {
                // Make returns the refusal's text, empty when the edit was made. One road with
                // cars is enough; if none had any, the message check after the loop would fail.
                QCOMPARE(Editor().Make(edit::DeleteRoad{road.a, road.b}), QString());
                break;
            }
        }
        QVERIFY2(Message().contains(QStringLiteral("removed with the road")),
                 qPrintable(Message()));
        // Stepped and edited: the changes are let go.
        m_script->Expect([](QDialog&) { return int(QMessageBox::Discard); });
        // The question is asked here, and the one queued answer is used up. OpenDocumentFile and
        // NewCity, called directly below, must not ask again, or cleanup would find an unexpected
        // dialog.
        QVERIFY(Frame().DocumentCommands().MayDiscardChanges());
        QVERIFY(open ? Frame().OpenDocumentFile(folder + QStringLiteral("/World.txt"))
                     : Frame().Cities().NewCity(kColumns, kRows));
        QCOMPARE(Message(), QStringLiteral("Ready"));
    }

    // The timeline holds an edit as a command: going back before it shows
    // the city as it was, and forward again as it became.
    void goingBackPastAnEditShowsTheCityAsItWas() {
        CSimulationController& controller = Frame().Controller();
        // Makes room to go back: if the city starts at step n, the edit falls at n + 1 and
        // Seek(step - 1) returns to n, before it.
        controller.StepOnce();
        const std::vector<Junction> before = Junctions();
        const int64_t step = World().StepNumber();
        Gesture(Tool::ToolDelete, QPoint(before[4].x, before[4].y),
                QPoint(before[4].x, before[4].y));
        QCOMPARE(Junctions().size(), before.size() - 1);
        controller.StepOnce();
        controller.StepOnce();
        controller.Seek(step - 1);
        QCOMPARE(Junctions().size(), before.size());
        // Seeking to before the edit must also leave nothing to undo, since the graph shown no
        // longer contains that edit.
        QVERIFY(!Editor().UndoStack().canUndo());
        // Two steps were taken after the edit, so step + 2 is where the timeline had got to. The
        // junction must be gone again, without the edit being made a second time by hand.
        controller.Seek(step + 2);
        QCOMPARE(Junctions().size(), before.size() - 1);
        ExpectValid();
    }

    // Restart makes the city again with its roads as edited: a new city
    // keeps its lattice, a city loaded from its files the edits made to it,
    // and both start from their first step.
    void restartKeepsTheEditedRoads_data() {
        QTest::addColumn<bool>("newCity");
        QTest::newRow("new city") << true;
        QTest::newRow("loaded city") << false;
    }
    void restartKeepsTheEditedRoads() {
        QFETCH(bool, newCity);
        // Taken before the new city is made, so that row also requires a new city to start at the
        // same step number as the program's first one.
        const int64_t start = World().StepNumber();
        if (newCity) {
            StartCity();
        } else {
            const edit::Road road = edit::Roads(Junctions()).front();
            QCOMPARE(Editor().Make(edit::DeleteRoad{road.a, road.b}), QString());
        }
        const std::optional<edit::Lattice> lattice = Editor().Lattice();
        const std::vector<Junction> edited = Junctions();
        for (int i = 0; i < 30; ++i) {
            Frame().Controller().StepOnce();
        }
        // The steps taken are unsaved.
        m_script->Expect([](QDialog&) { return int(QMessageBox::Discard); });
        Frame().Action("simulation.restart")->trigger();
        QCOMPARE(World().StepNumber(), start);
        // Roads and positions are compared one by one instead of with SameGraph, so this asks for
        // the same layout in the same order and not for identical bytes.
        QCOMPARE(edit::Roads(Junctions()), edit::Roads(edited));
        for (std::size_t j = 0; j < edited.size(); ++j) {
            QCOMPARE(QPoint(Junctions()[j].x, Junctions()[j].y), QPoint(edited[j].x, edited[j].y));
        }
        ExpectValid();
        // Whether there is a lattice must survive for both kinds of city; its columns and origin
        // are read only for the new city, where it is known to exist.
        QCOMPARE(Editor().Lattice().has_value(), lattice.has_value());
        if (newCity) {
            QCOMPARE(Editor().Lattice()->columns, kColumns);
            QCOMPARE(Editor().Lattice()->origin, lattice->origin);
        }
    }

    // A new city, a few roads, Save City As, and opened again: the same roads.
    void savedCityOpensAsTheSameWorld() {
        StartCity();
        // These two roads close a block of A, B, C and (2, 2). The second drag ends on the
        // junction the first one made, giving 4 junctions and 4 roads.
        Gesture(Tool::ToolDrawRoad, kB, LatticePoint(2, 2));
        Gesture(Tool::ToolDrawRoad, kC, LatticePoint(2, 2));
        const std::vector<Junction> drawn = Junctions();
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("my city"));
        QVERIFY(Frame().Cities().SaveCity(folder));
        QVERIFY(Message().startsWith(QStringLiteral("City saved in")));
        CWorld loaded;
        // Loads the folder without the window first, so a fault in the written files shows apart
        // from one in opening them. `next` is compared too, because positions alone would not show
        // a lost road.
        LoadWorldAt(loaded, QFile::encodeName(folder).toStdString());
        QCOMPARE(loaded.m_junctions.size(), drawn.size());
        for (std::size_t j = 0; j < drawn.size(); ++j) {
            QCOMPARE(QPoint(loaded.m_junctions[j].x, loaded.m_junctions[j].y),
                     QPoint(drawn[j].x, drawn[j].y));
            QVERIFY(loaded.m_junctions[j].next == drawn[j].next);
        }
        QVERIFY(Frame().OpenDocumentFile(folder + QStringLiteral("/World.txt")));
        QCOMPARE(Junctions().size(), drawn.size());
        QCOMPARE(Roads(), 4);
    }

    // Save of an edited city keeps its roads in a city folder beside the
    // snapshot; opened again, in the window and by the core alone, the
    // snapshot is the same world and runs on the same way. A new city's
    // drawn roads are kept so too.
    void savedEditedCityOpensWithItsEdits_data() {
        QTest::addColumn<bool>("newCity");
        QTest::newRow("loaded city, a road deleted") << false;
        QTest::newRow("new city, drawn") << true;
    }
    void savedEditedCityOpensWithItsEdits() {
        QFETCH(bool, newCity);
        QTemporaryDir dir;
        CSimulationController& controller = Frame().Controller();
        if (newCity) {
            StartCity();
            Gesture(Tool::ToolDrawRoad, kB, LatticePoint(2, 2));
            Gesture(Tool::ToolDrawRoad, kC, LatticePoint(2, 2));
            // Gives the drawn block cars, so that the runs compared below have something that
            // moves.
            for (int j = 0; j < 4; ++j) {
                QVERIFY(controller.AddCar(j));
            }
        } else {
            const QString folder = dir.filePath(QStringLiteral("grid"));
            QVERIFY(QDir().mkpath(folder));
            WriteTestWorld(QFile::encodeName(folder).toStdString());
            QVERIFY(Frame().OpenDocumentFile(folder + QStringLiteral("/World.txt")));
            const edit::Road road = edit::Roads(Junctions()).front();
            QCOMPARE(Editor().Make(edit::DeleteRoad{road.a, road.b}), QString());
        }
        for (int i = 0; i < 40; ++i) {
            controller.StepOnce();
        }
        const QString path = dir.filePath(QStringLiteral("town.velmora"));
        // Stands in for the user in the file dialog: the name has to be selected before Accepted
        // is returned, because the save reads it from the dialog afterwards.
        m_script->Expect([path](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).selectFile(path);
            return int(QDialog::Accepted);
        });
        Frame().Action("file.saveAs")->trigger();
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("town.city/World.txt"))));
        // Two marks on one run: `saved` after 40 steps and `later` after 60 more. Both restored
        // worlds must match the first mark at once and the second after 60 steps of their own.
        const std::string saved = SimulationOf(World());
        for (int i = 0; i < 60; ++i) {
            controller.StepOnce();
        }
        const std::string later = SimulationOf(World());

        CWorld restored;
        // Restored without the window, so the snapshot has to find its city folder by itself. This
        // world is never painted, which is why SimulationOf leaves out the drawn positions.
        RestoreSnapshot(restored, QFile::encodeName(path).toStdString());
        QCOMPARE(SimulationOf(restored), saved);
        QVERIFY(Frame().OpenDocumentFile(path));
        QCOMPARE(SimulationOf(World()), saved);
        ExpectValid();
        for (int i = 0; i < 60; ++i) {
            controller.StepOnce();
            restored.Step();
        }
        QCOMPARE(SimulationOf(World()), later);
        QCOMPARE(SimulationOf(restored), later);
    }

    // Whether a snapshot takes its city along follows the roads, not the
    // edits: edits undone leave a snapshot as it always was; a city folder's
    // name that something else holds refuses the save, touching nothing.
    void saveOfAnEditedCityWritesItsFolderOnlyWhenItMust_data() {
        QTest::addColumn<bool>("undone");
        QTest::addColumn<bool>("taken");
        QTest::newRow("edit undone") << true << false;
        QTest::newRow("folder name taken") << false << true;
    }
    void saveOfAnEditedCityWritesItsFolderOnlyWhenItMust() {
        QFETCH(bool, undone);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("grid"));
        QVERIFY(QDir().mkpath(folder));
        WriteTestWorld(QFile::encodeName(folder).toStdString());
        QVERIFY(Frame().OpenDocumentFile(folder + QStringLiteral("/World.txt")));
        const edit::Road road = edit::Roads(Junctions()).front();
        QCOMPARE(Editor().Make(edit::DeleteRoad{road.a, road.b}), QString());
        if (undone) {
            // The edit has been made and taken back, so the roads match the files again and the
            // snapshot needs no city folder.
            Editor().UndoStack().undo();
        }
        const QString city = dir.filePath(QStringLiteral("town.city"));
        if (taken) {
            // Puts a folder with other contents where the city would go. It must still hold just
            // "notes" after the refused save.
            QVERIFY(QDir().mkpath(city + QStringLiteral("/notes")));
        }
        const QString path = dir.filePath(QStringLiteral("town.velmora"));
        m_script->Expect([path](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).selectFile(path);
            return int(QDialog::Accepted);
        });
        Frame().Action("file.saveAs")->trigger();
        if (taken) {
            QCOMPARE(m_script->Messages().size(), 1);
            QVERIFY2(m_script->Messages()[0].contains(QStringLiteral("is not a world folder")),
                     qPrintable(m_script->Messages()[0]));
            // The refusal must come without a snapshot left behind, since a snapshot without its
            // city could not be opened with the edited roads.
            QVERIFY(!QFileInfo::exists(path));
            QCOMPARE(QDir(city).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                     QStringList{QStringLiteral("notes")});
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Byte for byte the plain snapshot text, so nothing in the file may hint at the undone
            // edit.
            QCOMPARE(file.readAll().toStdString(), SnapshotText(World()));
            QVERIFY(!QFileInfo::exists(city));
        }
    }

    // A snapshot of an edited city saved over the file it was opened from
    // holds its edits already: Restart opens it without making them again.
    void restartAfterSavingOverTheOpenedFile() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("grid"));
        QVERIFY(QDir().mkpath(folder));
        WriteTestWorld(QFile::encodeName(folder).toStdString());
        QVERIFY(Frame().OpenDocumentFile(folder + QStringLiteral("/World.txt")));
        const edit::Road road = edit::Roads(Junctions()).front();
        QCOMPARE(Editor().Make(edit::DeleteRoad{road.a, road.b}), QString());
        const QString path = dir.filePath(QStringLiteral("town.velmora"));
        m_script->Expect([path](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).selectFile(path);
            return int(QDialog::Accepted);
        });
        Frame().Action("file.saveAs")->trigger();
        QVERIFY(Frame().OpenDocumentFile(path));
        // A second edit, made after opening the snapshot, so the file saved over holds one edit
        // from before and one from after. Making this one again at Restart would add a junction or
        // be refused.
        QCOMPARE(Editor().Make(edit::AddJunction{{2000, 2000}}), QString());
        const std::vector<Junction> saved = Junctions();
        Frame().Action("file.save")->trigger();
        Frame().Action("simulation.restart")->trigger();
        // The file dialog is no message box and leaves no text here. No Discard is queued either:
        // everything was just saved, so Restart has nothing to ask.
        QCOMPARE(m_script->Messages(), QStringList());
        // Comes before the byte comparison because it prints both counts on failure, where
        // SameGraph gives a bare false.
        QCOMPARE(Junctions().size(), saved.size());
        QVERIFY(SameGraph(Junctions(), saved));
        ExpectValid();
    }

    // A folder that cannot be written is named with the reason; nothing of
    // the city is left there.
    void aFailedSaveSaysWhyAndLeavesNothing() {
        StartCity();
        QTemporaryDir dir;
        // An ordinary file takes the place of the parent folder, so "file/city" cannot be created.
        QFile blocker(dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString folder = dir.filePath(QStringLiteral("file/city"));
        QVERIFY(!Frame().Cities().SaveCity(folder));
        // The error box has just an OK button, so the script answers it without a queued answer
        // and it does not count as unexpected.
        QCOMPARE(m_script->Messages().size(), 1);
        QVERIFY(m_script->Messages()[0].contains(QStringLiteral("file")));
        QVERIFY(!QFileInfo::exists(folder));
    }
};

} // namespace velmora

// Supplies main() with the application object the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(velmora::RoadEditorTest)
#include "road_editor_test.moc"
