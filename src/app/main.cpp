#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/start_options.hpp"
#include "app/velmora_app.hpp"
#include "cmdline/command_line.hpp"
#include "spawn_progress.hpp"

namespace velmora {
namespace {

// --check: what a script or test needs to see that the window program
// started on the world it was meant to.
void PrintLoadedWorld(const QString& folder, std::size_t junctions, std::size_t cars) {
    std::printf("world: %s\njunctions: %zu\ncars: %zu\n",
                QDir(folder).absolutePath().toLocal8Bit().constData(), junctions, cars);
    std::fflush(stdout);
}

} // namespace
} // namespace velmora

int main(int argc, char* argv[]) {
    using namespace velmora;
    // The command line is read before the application object exists, so
    // that --help and --version work without a display.
    StartOptions options;
    if (const std::optional<int> status = ReadCommandLine(StartOptionTable(options), argc, argv)) {
        return *status;
    }

    QApplication application(argc, argv);
    QString folder;
    std::size_t junctions = 0;
    std::size_t cars = 0;
    const auto loadWorld = [&](CSimulation& simulation) {
        simulation.Load([&](CWorld& world) {
            world.SetSeed(options.seed);
            if (options.folder.isEmpty()) {
                folder = LoadStartWorld(world);
            } else {
                folder = options.folder;
                LoadWorldFolder(world, folder);
            }
        });
        velmora::SpawnCarsShowingProgress(simulation, options.spawn);
        junctions = simulation.World().m_junctions.size();
        cars = simulation.World().m_cars.size();
    };
    CVelmoraApp app;
    const QStringList files = options.file.isEmpty() ? QStringList() : QStringList(options.file);
    if (!app.InitInstance(files, loadWorld)) {
        return EXIT_FAILURE;
    }
    if (options.check) {
        QTimer::singleShot(0, &application, [&] {
            PrintLoadedWorld(folder, junctions, cars);
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
