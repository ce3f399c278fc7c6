// Steps per second of the window running "As Fast as It Goes" on the
// bundled city: bare, with a car selected (inspector open), and with a car
// selected and the Statistics and Light Phases docks open. Each case runs
// the window's own event loop for a while, several times; the medians and
// their ratios to the bare window are printed.
//
//   QT_QPA_PLATFORM=offscreen window_bench [world folder] [cars] [seconds] [runs] [picture]
//
// With a picture's file name it also saves the window of the last run with
// a car selected and both docks open, as it stands when the run stops.
#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/world_location.hpp"
#include "app_base/velmora_doc.hpp"
#include "ui/action_registry.hpp"
#include "ui/main_frame.hpp"
#include "ui/selection.hpp"
#include "ui/sim_controller.hpp"
#include "ui/sim_speed.hpp"

namespace velmora {
namespace {

enum class Case { kBare, kSelected, kSelectedAndDocks };
const char* const kCaseNames[] = {"bare window", "car selected", "car selected + both docks"};

struct Options {
    QString world = QStringLiteral(VELMORA_DEFAULT_WORLD);
    int cars = 40;
    double seconds = 2.0;
    int runs = 5;
    QString picture;
};

// One run: the window shown at 1280 x 800, the case set up, then the
// fastest speed for `seconds` of the event loop.
double StepsPerSecond(const Options& options, Case what, bool grab) {
    const WorldLoader load = [&](CSimulation& simulation) {
        simulation.Load([&](CWorld& world) { LoadWorldFolder(world, options.world); });
        simulation.SpawnNow(options.cars);
    };
    CVelmoraDoc document;
    document.OnLoad(load);
    CMainFrame frame(document, load);
    frame.resize(1280, 800);
    frame.show();
    if (what != Case::kBare) {
        frame.Selection().SelectCar(0);
    }
    if (what == Case::kSelectedAndDocks) {
        frame.Actions().Dock("statisticsDock")->show();
        frame.Actions().Dock("lightPhasesDock")->show();
    }
    QApplication::processEvents();
    CSimulationController& controller = frame.Controller();
    controller.SetSpeed(kFastestSpeed);
    const int64_t first = controller.World().StepNumber();
    QElapsedTimer clock;
    clock.start();
    controller.Play();
    // The run is timed to its stop; the repaint of the stopped window is not.
    double seconds = 0;
    QTimer::singleShot(static_cast<int>(options.seconds * 1000), &controller, [&] {
        seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        controller.Stop();
    });
    while (controller.IsRunning()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (grab) {
        QApplication::processEvents();
        frame.grab().save(options.picture);
    }
    return static_cast<double>(controller.World().StepNumber() - first) / seconds;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace
} // namespace velmora

int main(int argc, char* argv[]) {
    using namespace velmora;
    QApplication application(argc, argv);
    // Settings of a bench run never reach the user's.
    QApplication::setOrganizationName(QStringLiteral("velmora-window-bench"));
    Options options;
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) {
        options.world = args[1];
    }
    if (args.size() > 2) {
        options.cars = args[2].toInt();
    }
    if (args.size() > 3) {
        options.seconds = args[3].toDouble();
    }
    if (args.size() > 4) {
        options.runs = std::max(1, args[4].toInt());
    }
    if (args.size() > 5) {
        options.picture = args[5];
    }
    std::printf("%d cars, %d runs of %.1f s, median steps/s\n", options.cars, options.runs,
                options.seconds);
    double bare = 0;
    for (const Case what : {Case::kBare, Case::kSelected, Case::kSelectedAndDocks}) {
        std::vector<double> rates;
        for (int run = 0; run < options.runs; ++run) {
            const bool grab = !options.picture.isEmpty() && what == Case::kSelectedAndDocks &&
                              run == options.runs - 1;
            rates.push_back(StepsPerSecond(options, what, grab));
        }
        const double median = Median(rates);
        bare = what == Case::kBare ? median : bare;
        std::printf("%-28s %10.0f steps/s  %5.1f %% of bare\n", kCaseNames[static_cast<int>(what)],
                    median, 100.0 * median / bare);
    }
    return 0;
}
