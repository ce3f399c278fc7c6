#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "app/velmora_app.hpp"
#include "sim/spawner.hpp"

namespace {

constexpr int kMaxSpawn = 10'000'000;

// Takes "--spawn N" out of the arguments: N more cars for a large city. False
// when N is not a count.
bool TakeSpawnOption(QStringList& arguments, int& spawn) {
    const qsizetype at = arguments.indexOf(QStringLiteral("--spawn"));
    if (at < 0) {
        return true;
    }
    bool isNumber = false;
    spawn = at + 1 < arguments.size() ? arguments[at + 1].toInt(&isNumber) : 0;
    arguments.remove(at, std::min<qsizetype>(2, arguments.size() - at));
    return isNumber && spawn >= 0 && spawn <= kMaxSpawn;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments().mid(1);
    int spawn = 0;
    if (!TakeSpawnOption(arguments, spawn)) {
        std::fprintf(stderr, "usage: velmora [--spawn N] [FILE]\n"
                             "  --spawn N  put N more cars on the road of the loaded city\n");
        return 2;
    }
    CVelmoraApp app;
    const auto loadWorld = [spawn](CWorld& world) {
        LoadWorldFromWorkingDirectory(world);
        SpawnCars(world, spawn);
    };
    if (!app.InitInstance(arguments, loadWorld)) {
        return EXIT_FAILURE;
    }
    return QApplication::exec();
}
