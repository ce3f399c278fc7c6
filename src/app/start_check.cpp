#include "start_check.hpp"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>
#include <cstdio>

#include "app/velmora_app.hpp"
#include "app/world_location.hpp"
#include "app_base/modal_runner.hpp"
#include "load/snapshot.hpp"
#include "sim/simulation.hpp"

namespace velmora {

namespace {

// The simulation the window would show: a file named is opened in place of
// the start city, as the window's Open does; otherwise the folder named or
// the start city is loaded with the seed and the cars asked for. The warning
// that the window shows in a message box goes to standard error.
void StartNamedSimulation(CSimulation& simulation, const StartOptions& options) {
    if (!options.file.isEmpty()) {
        OpenWorldFile(simulation, QFile::encodeName(options.file).toStdString());
        return;
    }
    simulation.Load([&](CWorld& world) {
        world.SetSeed(options.seed);
        if (options.folder.isEmpty()) {
            LoadStartWorld(world);
        } else {
            LoadWorldFolder(world, options.folder);
        }
    });
    if (options.spawn > 0) {
        const std::string warning = SpawnCapacityWarning(simulation.World(), options.spawn);
        if (!warning.empty()) {
            std::fprintf(stderr, "velmora: warning: --spawn %d: %s\n", options.spawn,
                         warning.c_str());
        }
        simulation.SpawnNow(options.spawn);
    }
}

// False when standard output could not take the report.
bool PrintSimulation(const CSimulation& simulation) {
    const CWorld& world = simulation.World();
    std::printf("world: %s\nstep: %lld\njunctions: %zu\ncars: %d\n",
                world.m_sourceFolder.string().c_str(),
                static_cast<long long>(simulation.StepNumber()), world.m_junctions.size(),
                world.m_cars.size());
    if (std::fflush(stdout) != 0) {
        std::fprintf(stderr, "velmora: standard output: cannot write\n");
        return false;
    }
    return true;
}

} // namespace

int RunStartCheck(const StartOptions& options, int& argc, char* argv[]) {
    // Set before the application object exists, which connects to the platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Start-up reports its failures on standard error as well; a dialog would
    // wait for a person who is not there.
    SetModalRunner([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    const CSimulation* started = nullptr;
    CVelmoraApp app;
    const bool ok = app.InitInstance({}, [&](CSimulation& simulation) {
        started = &simulation;
        StartNamedSimulation(simulation, options);
    });
    if (!ok) {
        return 1;
    }
    int status = 0;
    // Once the window has been laid out and painted; exit() rather than
    // quit(), which would close the window and save its layout as the user's.
    QTimer::singleShot(0, &application, [&] {
        status = PrintSimulation(*started) ? 0 : 1;
        QCoreApplication::exit(status);
    });
    QApplication::exec();
    return status;
}

} // namespace velmora
