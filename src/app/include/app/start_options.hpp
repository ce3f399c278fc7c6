#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <variant>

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

// Reads `velmora [OPTIONS] [FOLDER|FILE]` (the program first): the options
// to start with, or the status to exit with at once (0 after --help or
// --version, 2 after a usage error), the text for the user already printed.
// Needs no application object, so that --help works without a display.
std::variant<StartOptions, int> ParseStartOptions(const QStringList& arguments);

} // namespace velmora
