/*
 * Runs the world generator from the command line. The table writes the arguments into the options,
 * and each folder that was given is then written in turn: world, art, icons. Exceptions become an
 * exit status and a message on the error stream.
 */
#include <exception>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "cmdline/command_line.hpp"
#include "worldgen/art_writer.hpp"
#include "worldgen/options.hpp"
#include "worldgen/world_writer.hpp"

int main(int argc, char** argv) {
    using namespace velmora::worldgen;
    GeneratorOptions options;
    const velmora::COptionTable table = OptionTable(options);
    // A status means that the run ends here; no value means that it goes on.
    if (const std::optional<int> status = velmora::ReadCommandLine(table, argc, argv)) {
        return *status;
    }
    // The handler for invalid_argument must stay ahead of the one for its base class
    // std::exception, or status 2 would turn into 1.
    try {
        if (options.worldDirectory) {
            WriteWorld(options, *options.worldDirectory);
        }
        if (options.artDirectory) {
            WriteArt(*options.artDirectory);
        }
        if (options.iconDirectory) {
            WriteIcons(*options.iconDirectory);
        }
        return 0;
    } catch (const std::invalid_argument& error) {
        // A city that cannot be made of these options, found while planning it.
        std::cerr << velmora::UsageErrorText(table.Program(), error.what());
        return 2;
    } catch (const std::exception& error) {
        std::cerr << table.Program() << ": " << error.what() << "\n";
        return 1;
    }
}
