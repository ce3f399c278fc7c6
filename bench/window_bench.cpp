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

struct Case {
    const char* name;
    bool selected;
    bool statistics;
    bool lightPhases;
};
const Case kCases[] = {
    {"bare window", false, false, false},
    {"car selected", true, false, false},
    {"car selected + Statistics", true, true, false},
    {"car selected + Light Phases", true, false, true},
    {"car selected + both docks", true, true, true},
};

struct Options {
    QString world = QStringLiteral(VELMORA_DEFAULT_WORLD);
    int cars = 40;
    double seconds = 2.0;
    int runs = 5;
    QString picture;
};

// One run: the window shown at 1280 x 800, the case set up, then the
// fastest speed for `seconds` of the event loop.
double StepsPerSecond(const Options& options, const Case& what, bool grab) {
    const WorldLoader load = [&](CSimulation& simulation) {
        simulation.Load([&](CWorld& world) { LoadWorldFolder(world, options.world); });
        simulation.SpawnNow(options.cars);
    };
    CVelmoraDoc document;
    document.OnLoad(load);
    CMainFrame frame(document, load);
    frame.resize(1280, 800);
    frame.show();
    if (what.selected) {
        frame.Selection().SelectCar(0);
    }
    frame.Actions().Dock("statisticsDock")->setVisible(what.statistics);
    frame.Actions().Dock("lightPhasesDock")->setVisible(what.lightPhases);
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
    // The cases take turns, run by run, so that a machine that slows down
    // or speeds up meanwhile weighs on every case alike.
    const std::size_t count = std::size(kCases);
    std::vector<std::vector<double>> rates(count);
    for (int run = 0; run < options.runs; ++run) {
        for (std::size_t c = 0; c < count; ++c) {
            const bool grab =
                !options.picture.isEmpty() && c + 1 == count && run == options.runs - 1;
            rates[c].push_back(StepsPerSecond(options, kCases[c], grab));
        }
    }
    const double bare = Median(rates[0]);
    for (std::size_t c = 0; c < count; ++c) {
        const double median = Median(rates[c]);
        std::printf("%-30s %10.0f steps/s  %5.1f %% of bare\n", kCases[c].name, median,
                    100.0 * median / bare);
    }
    return 0;
}
