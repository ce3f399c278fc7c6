/*
 * Builds the table that parses the command line and prints its help. Each row writes straight into
 * the caller's options when its argument is read, while Qt's own options get rows that accept and
 * drop them.
 */
#include "app/start_options.hpp"

#include <QFile>
#include <QFileInfo>

#include "cmdline/option_rows.hpp"

namespace velmora {

namespace {

// The options QApplication takes for itself, in both spellings Qt accepts;
// the help does not list them.
void AddQtOptions(COptionTable& table) {
    // Dropping the value loses nothing, because QApplication reads the same arguments itself
    // later.
    const auto ignore = [](std::string_view) {};
    // These options take a value, and the row has to say so: in "-platform offscreen" the second
    // word would otherwise be read as the FOLDER|FILE argument.
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                             "qwindowgeometry", "qwindowicon", "qwindowtitle", "display",
                             "geometry", "style", "stylesheet", "session", "qmljsdebugger"}) {
        for (const char* dashes : {"-", "--"}) {
            table.Add({dashes + std::string(name), "VALUE", "", ignore, 0, true});
        }
    }
    // These are plain switches, so the word after one is still free to be the folder or file.
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        for (const char* dashes : {"-", "--"}) {
            table.Add({dashes + std::string(name), "", "", ignore, 0, true});
        }
    }
}

} // namespace

// New options are one row each; the parser and the help follow.
COptionTable StartOptionTable(StartOptions& options) {
    COptionTable table("velmora", "[OPTIONS] [FOLDER|FILE]",
                       "Velmora: a city's traffic in which every car is driven by its own "
                       "automaton.\nWithout a FOLDER it loads World.txt from the working folder "
                       "or,\nwhen there is none, the installed city.");
    table.Add(SpawnRow(options.spawn))
        .Add(TurnSeedRow(options.seed))
        .Add(FlagRow("--check",
                     "start as the window would, but on the offscreen platform (no display "
                     "needed), print the simulation's world folder, step, junctions and cars, "
                     "and quit; what cannot be loaded is named on standard error, with exit "
                     "status 1",
                     options.check))
        .AddPositional("FOLDER|FILE", "a world folder to load, or a file to open",
                       [&options](std::string_view value) {
                           // The length is passed along because a string_view need not end in a
                           // NUL byte; decodeName then applies the file system's encoding.
                           const QString target = QFile::decodeName(
                               QByteArray(value.data(), static_cast<qsizetype>(value.size())));
                           (QFileInfo(target).isDir() ? options.folder : options.file) = target;
                       })
        .AddNotes("Exit status: 0 success, 1 the world or the file cannot be loaded,\n"
                  "2 usage error.\n");
    AddQtOptions(table);
    return table;
}

} // namespace velmora
