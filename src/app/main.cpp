/*
 * Turns the command line into one of three endings: an exit status from the parser, a start check,
 * or the window program. For the window, a loader that seeds the world, fills it and places the
 * extra cars is handed to the application object, and the event loop's result becomes the exit
 * status.
 */
#include <QApplication>
#include <cstdlib>
#include <optional>

#include "app/start_options.hpp"
#include "app/velmora_app.hpp"
#include "cmdline/command_line.hpp"
#include "spawn_progress.hpp"
#include "start_check.hpp"

int main(int argc, char* argv[]) {
    using namespace velmora;
    // The command line is read before the application object exists, so
    // that --help and --version work without a display.
    StartOptions options;
    if (const std::optional<int> status = ReadCommandLine(StartOptionTable(options), argc, argv)) {
        return *status;
    }
    if (options.check) {
        return RunStartCheck(options, argc, argv);
    }

    QApplication application(argc, argv);
    const auto loadWorld = [&](CSimulation& simulation) {
        simulation.Load([&](CWorld& world) {
            world.SetSeed(options.seed);
            if (options.folder.isEmpty()) {
                LoadStartWorld(world);
            } else {
                LoadWorldFolder(world, options.folder);
            }
        });
        velmora::SpawnCarsShowingProgress(simulation, options.spawn);
    };
    // Declared after the QApplication, so that its widgets are destroyed before the application
    // object they depend on.
    CVelmoraApp app;
    const QStringList files = options.file.isEmpty() ? QStringList() : QStringList(options.file);
    if (!app.InitInstance(files, loadWorld)) {
        return EXIT_FAILURE;
    }
    return QApplication::exec();
}
