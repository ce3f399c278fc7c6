// How long a Ctrl+wheel notch waits before the view hears it, while the
// window runs a big city at real time: with the steps on the window's thread
// (as a small city runs) and on the worker. Every 150 ms a thread of the
// bench posts a notch to the view, as input comes from the display at any
// time, zooming in and out in turn; the wait from posting to its arrival is
// the time the window was busy with something else. Prints the
// median and the longest wait of each way, and the steps taken a second.
//
//   QT_QPA_PLATFORM=offscreen zoom_bench WORLD_FOLDER [cars] [seconds]
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "app/world_location.hpp"
#include "app_base/velmora_doc.hpp"
#include "ui/main_frame.hpp"
#include "ui/sim_controller.hpp"
#include "ui/velmora_view.hpp"

namespace velmora {
namespace {

constexpr int kNotchEveryMs = 150;

// Notes when each wheel event reaches the view.
class CArrivals : public QObject {
  public:
    explicit CArrivals(const QElapsedTimer& clock) : m_clock(clock) {}
    std::vector<double> waits;
    std::mutex mutex;
    double posted = -1; // when the notch on its way was posted, in ms

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel) {
            std::lock_guard lock(mutex);
            if (posted >= 0) {
                waits.push_back(static_cast<double>(m_clock.nsecsElapsed()) / 1e6 - posted);
                posted = -1;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    const QElapsedTimer& m_clock;
};

struct Run {
    std::vector<double> waits;
    double stepsPerSecond = 0;
};

// The waits of one run of `seconds`, with runs of `workerCars` cars or more
// stepping on the worker.
Run Waits(const QString& world, int cars, double seconds, int workerCars) {
    const WorldLoader load = [&](CSimulation& simulation) {
        simulation.Load([&](CWorld& each) { LoadWorldFolder(each, world); });
        simulation.SpawnNow(cars);
    };
    CVelmoraDoc document;
    document.OnLoad(load);
    CMainFrame frame(document, load);
    frame.resize(1280, 800);
    frame.show();
    QApplication::processEvents();
    CSimulationController& controller = frame.Controller();
    controller.SetWorkerCars(workerCars);
    QWidget* viewport = frame.View().viewport();
    QElapsedTimer clock;
    clock.start();
    CArrivals arrivals(clock);
    viewport->installEventFilter(&arrivals);
    std::atomic<bool> done = false;
    const QPointF at(viewport->rect().center());
    const QPointF global = viewport->mapToGlobal(at);
    const int64_t firstStep = controller.Simulation().StepNumber();
    controller.Play();
    std::thread poster([&] {
        for (int notches = 0; !done; ++notches) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kNotchEveryMs));
            const int delta = notches % 2 == 0 ? 120 : -120;
            {
                std::lock_guard lock(arrivals.mutex);
                arrivals.posted = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            }
            QCoreApplication::postEvent(
                viewport, new QWheelEvent(at, global, QPoint(), QPoint(0, delta), Qt::NoButton,
                                          Qt::ControlModifier, Qt::NoScrollPhase, false));
        }
    });
    while (clock.elapsed() < seconds * 1000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    done = true;
    poster.join();
    QApplication::processEvents();
    controller.Stop();
    const auto steps = static_cast<double>(controller.Simulation().StepNumber() - firstStep);
    return {arrivals.waits, steps * 1000 / static_cast<double>(clock.elapsed())};
}

void Print(const char* way, Run run) {
    std::vector<double>& waits = run.waits;
    if (waits.empty()) {
        std::printf("%-28s no notch arrived, %.1f steps/s\n", way, run.stepsPerSecond);
        return;
    }
    std::sort(waits.begin(), waits.end());
    std::printf("%-28s %4zu notches, median wait %7.2f ms, longest %7.2f ms, %.1f steps/s\n", way,
                waits.size(), waits[waits.size() / 2], waits.back(), run.stepsPerSecond);
}

} // namespace
} // namespace velmora

int main(int argc, char* argv[]) {
    using namespace velmora;
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("velmora-zoom-bench"));
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: zoom_bench WORLD_FOLDER [cars] [seconds]\n");
        return 2;
    }
    const QString world = args[1];
    const int cars = args.size() > 2 ? args[2].toInt() : 100000;
    const double seconds = args.size() > 3 ? args[3].toDouble() : 10.0;
    std::printf("%d cars at real time, a notch every %d ms for %.0f s\n", cars, kNotchEveryMs,
                seconds);
    Print("steps on the window's thread", Waits(world, cars, seconds, INT_MAX));
    Print("steps on the worker", Waits(world, cars, seconds, 0));
    return 0;
}
