#include <exception>
#include <iostream>
#include <stdexcept>
#include <variant>

#include "cmdline/command_line.hpp"
#include "worldgen/art_writer.hpp"
#include "worldgen/options.hpp"
#include "worldgen/world_writer.hpp"

int main(int argc, char** argv) {
    using namespace velmora::worldgen;
    const std::variant<GeneratorOptions, int> parsed =
        ParseOptions(velmora::ArgumentList(argc, argv));
    if (const int* status = std::get_if<int>(&parsed)) {
        return *status;
    }
    const GeneratorOptions& options = std::get<GeneratorOptions>(parsed);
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
        std::cerr << "velmora-worldgen: " << error.what() << "\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "velmora-worldgen: " << error.what() << "\n";
        return 1;
    }
}
