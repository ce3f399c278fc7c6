#include "worldgen/options.hpp"

#include <charconv>
#include <stdexcept>

namespace {

// The largest grid worth asking for: its map picture would already be far
// beyond what a BMP file can hold, and its graph is written in seconds.
constexpr int kMaxSide = 2000;

uint64_t ParseNumber(const std::string& option, const std::string& text, uint64_t max) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value > max) {
        throw std::invalid_argument(option + " expects a whole number up to " +
                                    std::to_string(max) + ", not \"" + text + "\"");
    }
    return value;
}

} // namespace

GeneratorOptions ParseOptions(const std::vector<std::string>& arguments) {
    GeneratorOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) {
                throw std::invalid_argument(option + " needs a value");
            }
            return arguments[++i];
        };
        if (option == "--out") {
            options.worldDirectory = value();
        } else if (option == "--art") {
            options.artDirectory = value();
        } else if (option == "--columns") {
            options.columns = static_cast<int>(ParseNumber(option, value(), kMaxSide));
        } else if (option == "--rows") {
            options.rows = static_cast<int>(ParseNumber(option, value(), kMaxSide));
        } else if (option == "--seed") {
            options.seed = ParseNumber(option, value(), UINT64_MAX);
        } else if (option == "--graph-only") {
            options.graphOnly = true;
        } else if (option == "--help" || option == "-h") {
            options.help = true;
        } else {
            throw std::invalid_argument("unknown option \"" + option + "\"");
        }
    }
    if (!options.help && !options.worldDirectory && !options.artDirectory) {
        throw std::invalid_argument("nothing to do: give --out DIR, --art DIR or both");
    }
    return options;
}

const char* UsageText() {
    return "usage: velmora-worldgen [--out DIR] [--art DIR] [--columns C] [--rows R]\n"
           "                        [--seed S] [--graph-only]\n"
           "\n"
           "  --out DIR      write a world: World.txt, Map.bmp, Roads.txt and the 40 sprites\n"
           "  --art DIR      write the window's art: tool bar, cursors and icon\n"
           "  --columns C    junction columns of the city (default 5)\n"
           "  --rows R       junction rows of the city (default 4)\n"
           "  --seed S       varies the buildings, parks and countryside (default 1)\n"
           "  --graph-only   paint no map: a small plain tile of ground instead\n"
           "                 (for benchmark cities far too large to paint)\n";
}
