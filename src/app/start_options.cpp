#include "app/start_options.hpp"

#include <QFileInfo>
#include <limits>

#include "cmdline/command_line.hpp"
#include "sim/spawner.hpp"

namespace velmora {

// New options are one QCommandLineOption each, read after the parse.
std::variant<StartOptions, int> ParseStartOptions(const QStringList& arguments) {
    CommandLine commandLine(QStringLiteral("velmora"),
                            QStringLiteral("Velmora: a city's traffic in which every car is "
                                           "driven by its own automaton.\nWithout a FOLDER it "
                                           "loads World.txt from the working folder or,\nwhen "
                                           "there is none, the installed city."));
    const QCommandLineOption spawn(
        QStringLiteral("spawn"), QStringLiteral("Put N more cars on the road of the loaded city."),
        QStringLiteral("N"));
    const QCommandLineOption seed(
        QStringLiteral("seed"),
        QStringLiteral("Seed the turn generator with S (default: %1).").arg(CWorld::kDefaultSeed),
        QStringLiteral("S"));
    const QCommandLineOption check(
        QStringLiteral("check"),
        QStringLiteral("Start, print the loaded world's folder, junctions and cars, and quit."));
    commandLine.AddOption(spawn);
    commandLine.AddOption(seed);
    commandLine.AddOption(check);
    commandLine.AddPositional(QStringLiteral("FOLDER|FILE"),
                              QStringLiteral("A world folder to load, or a file to open."),
                              QStringLiteral("[FOLDER|FILE]"));
    commandLine.AcceptQtOptions();
    if (const std::optional<int> status = commandLine.Parse(arguments)) {
        return *status;
    }

    const QCommandLineParser& parser = commandLine.Parser();
    StartOptions options;
    if (parser.isSet(spawn)) {
        bool isNumber = false;
        options.spawn = parser.value(spawn).toInt(&isNumber);
        if (!isNumber || options.spawn < 0 || options.spawn > CSpawner::kMaxTotal) {
            return commandLine.UsageError(
                QStringLiteral("--spawn expects a count from 0 to %1, not \"%2\"")
                    .arg(CSpawner::kMaxTotal)
                    .arg(parser.value(spawn)));
        }
    }
    if (parser.isSet(seed)) {
        bool isNumber = false;
        options.seed = parser.value(seed).toUInt(&isNumber);
        if (!isNumber) {
            return commandLine.UsageError(
                QStringLiteral("--seed expects a whole number from 0 to %1, not \"%2\"")
                    .arg(std::numeric_limits<uint32_t>::max())
                    .arg(parser.value(seed)));
        }
    }
    options.check = parser.isSet(check);
    const QString target = parser.positionalArguments().value(0);
    (QFileInfo(target).isDir() ? options.folder : options.file) = target;
    return options;
}

} // namespace velmora
