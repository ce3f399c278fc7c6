#pragma once

#include <QString>
#include <cstdint>

#include "cmdline/option_table.hpp"
#include "sim/world.hpp"

namespace velmora {

// What the window program's command line asks for.
struct StartOptions {
    int spawn = 0;                        // more cars to put on the road of the loaded city
    uint32_t seed = CWorld::kDefaultSeed; // the turn generator's seed of the city started with
    QString folder; // a world folder to load; empty: the working folder or the bundled city
    QString file;   // a document to open once the window is up
    bool check = false;
};

// `velmora [OPTIONS] [FOLDER|FILE]`: one table that reads the options into
// `options` and prints the help; `options` must outlive it. Reading needs no
// application object, so that --help works without a display. Qt's own
// options (-platform, -style, ...) are let through for QApplication.
COptionTable StartOptionTable(StartOptions& options);

} // namespace velmora
