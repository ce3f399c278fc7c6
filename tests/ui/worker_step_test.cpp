#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWheelEvent>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "load/snapshot.hpp"
#include "load/world_loader.hpp"
#include "modal_script.hpp"
#include "test_city.hpp"
#include "test_program.hpp"
#include "test_world.hpp"

namespace velmora {

namespace {

// Holds the step being taken on the worker, once armed, until released: a
// step as long as a test needs.
class CHeldStep : public CSimulationObserver {
  public:
    void Arm() {
        std::lock_guard lock(m_mutex);
        m_armed = true;
    }
    bool Held() {
        std::lock_guard lock(m_mutex);
        return m_held;
    }
    void Release() {
        {
            std::lock_guard lock(m_mutex);
            m_armed = false;
        }
        m_changed.notify_all();
    }
    void OnStepped(const CSimulation& /*simulation*/) override {
        std::unique_lock lock(m_mutex);
        m_held = m_armed;
        m_changed.notify_all();
        m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return !m_armed; });
        m_held = false;
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_armed = false;
    bool m_held = false;
};

// The simulation in a snapshot: step, counters, random state, lights and
// cars, without where the cars were last drawn and which folder the world
// came from.
QString SimulationIn(const std::string& snapshot) {
    nlohmann::json root = nlohmann::json::parse(snapshot);
    root.erase("world");
    for (nlohmann::json& car : root["cars"]) {
        car.erase("drawX");
        car.erase("drawY");
    }
    return QString::fromStdString(root.dump());
}

// The world of `folder` after `steps` steps, each taken on this thread.
QString ReferenceAfter(const QString& folder, int64_t steps) {
    CSimulation simulation;
    simulation.Load([&folder](CWorld& world) { LoadWorld(world, folder.toStdString()); });
    simulation.Step(steps);
    return SimulationIn(SnapshotText(simulation));
}

} // namespace

// A run of many cars steps on a worker thread; these cases send every run
// there, whatever the city.
class WorkerStepTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestProgram> m_program;
    std::unique_ptr<ModalScript> m_script;
    QTemporaryDir m_dir;
    CHeldStep m_held;
    // The steps heard, and whether every one was heard on the window's thread.
    int64_t m_heard = 0;
    bool m_heardHere = true;

    CMainFrame& Frame() { return m_program->frame; }
    CVelmoraView& View() { return Frame().View(); }
    CSimulationController& Controller() { return Frame().Controller(); }
    const CWorld& World() { return Controller().World(); }
    QString Folder() const { return m_dir.filePath(QStringLiteral("world")); }

    void WheelUp() {
        const QPointF at(View().viewport()->rect().center());
        QWheelEvent wheel(at, View().viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(View().viewport(), &wheel);
    }

  private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The test world from a folder of its own, as saving needs.
    void init() {
        m_script = std::make_unique<ModalScript>();
        QDir().mkpath(Folder());
        WriteTestWorld(Folder().toStdString());
        m_program = std::make_unique<TestProgram>([this](CSimulation& simulation) {
            simulation.Load([this](CWorld& world) { LoadWorld(world, Folder().toStdString()); });
        });
        Frame().resize(900, 700);
        Frame().show();
        Frame().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Frame()));
        Controller().SetWorkerCars(0);
        Controller().Simulation().AddObserver(&m_held);
        m_heard = 0;
        m_heardHere = true;
        connect(&Controller(), &CSimulationController::Stepped, this, [this] {
            ++m_heard;
            m_heardHere = m_heardHere && QThread::currentThread() == thread();
        });
    }
    void cleanup() {
        m_held.Release();
        Controller().Stop();
        Controller().Simulation().RemoveObserver(&m_held);
        QCOMPARE(m_script->Unexpected(), 0);
        QCOMPARE(m_script->Pending(), 0);
        m_program.reset();
        m_script.reset();
    }

    // While a step is being taken, the wheel zooms and the view repaints
    // from the step shown last, without waiting for it.
    void zoomingWaitsForNoStep() {
        const double zoom = View().Zoom();
        m_held.Arm();
        Controller().Play();
        QTRY_VERIFY(m_held.Held());
        QVERIFY(Controller().IsStepping());
        WheelUp();
        QVERIFY(View().Zoom() > zoom);
        View().viewport()->repaint();
        QVERIFY(Controller().IsStepping());
        QVERIFY(m_held.Held());

        m_held.Release();
        QTRY_VERIFY(m_heard >= 2);
        QVERIFY(m_heardHere);
    }

    // Space pauses between two steps; steps taken once it stands and a save
    // are those of a run that never left the window's thread.
    void pauseStepAndSaveAreExact() {
        Controller().Play();
        QTRY_VERIFY(m_heard >= 30);
        QTest::keyClick(&View(), Qt::Key_Space);
        QVERIFY(!Controller().IsRunning());
        QVERIFY(!Controller().IsStepping());
        const int64_t paused = World().StepNumber();
        QCOMPARE(m_heard, paused);
        QVERIFY(m_heardHere);
        QCOMPARE(SimulationIn(SnapshotText(Controller().Simulation())),
                 ReferenceAfter(Folder(), paused));

        Controller().StepOnce();
        Controller().StepOnce();
        QCOMPARE(World().StepNumber(), paused + 2);
        QCOMPARE(SimulationIn(SnapshotText(Controller().Simulation())),
                 ReferenceAfter(Folder(), paused + 2));

        // Saved while the run goes on: the step saved is a whole one.
        const QString path = m_dir.filePath(QStringLiteral("run.velmora"));
        m_script->Expect([path](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).selectFile(path);
            return int(QDialog::Accepted);
        });
        Controller().Play();
        QTRY_VERIFY(m_heard >= paused + 20);
        QTest::keyClick(&View(), Qt::Key_S, Qt::ControlModifier);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::string saved = file.readAll().toStdString();
        const auto step = nlohmann::json::parse(saved)["step"].get<int64_t>();
        QVERIFY(step >= paused + 20);
        QCOMPARE(SimulationIn(saved), ReferenceAfter(Folder(), step));
    }
};

} // namespace velmora

QTEST_MAIN(velmora::WorkerStepTest)
#include "worker_step_test.moc"
