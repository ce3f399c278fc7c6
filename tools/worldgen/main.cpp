#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "worldgen/art_writer.hpp"
#include "worldgen/options.hpp"
#include "worldgen/world_writer.hpp"

int main(int argc, char** argv) {
    try {
        const GeneratorOptions options =
            ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help) {
            std::cout << UsageText();
            return 0;
        }
        if (options.worldDirectory) {
            WriteWorld(options, *options.worldDirectory);
        }
        if (options.artDirectory) {
            WriteArt(*options.artDirectory);
        }
        return 0;
    } catch (const std::invalid_argument& error) {
        std::cerr << "velmora-worldgen: " << error.what() << "\n\n" << UsageText();
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "velmora-worldgen: " << error.what() << "\n";
        return 1;
    }
}
