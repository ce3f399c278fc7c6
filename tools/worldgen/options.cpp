#include "worldgen/options.hpp"

#include <charconv>
#include <string>
#include <type_traits>

#include "cmdline/command_line.hpp"

namespace velmora::worldgen {

namespace {

// The largest grid worth asking for: its map picture would already be far
// beyond what a BMP file can hold, and its graph is written in seconds.
constexpr int kMaxSide = 2000;

const QCommandLineOption kOut(QStringLiteral("out"),
                              QStringLiteral("Write a world into DIR: World.txt, Map.bmp, "
                                             "Roads.txt and the 40 sprites."),
                              QStringLiteral("DIR"));
const QCommandLineOption kArt(QStringLiteral("art"),
                              QStringLiteral("Write the window's art into DIR: tool bar, "
                                             "cursors and icon."),
                              QStringLiteral("DIR"));
const QCommandLineOption kIcons(QStringLiteral("icons"),
                                QStringLiteral("Write the program's icon at the desktop's sizes "
                                               "as DIR/SIZExSIZE/apps/velmora.png."),
                                QStringLiteral("DIR"));
const QCommandLineOption kColumns(QStringLiteral("columns"),
                                  QStringLiteral("Junction columns of the city (default 5)."),
                                  QStringLiteral("C"));
const QCommandLineOption kRows(QStringLiteral("rows"),
                               QStringLiteral("Junction rows of the city (default 4)."),
                               QStringLiteral("R"));
const QCommandLineOption kSeed(QStringLiteral("seed"),
                               QStringLiteral("Varies the buildings, parks and countryside "
                                              "(default 1)."),
                               QStringLiteral("S"));
const QCommandLineOption kGraphOnly(QStringLiteral("graph-only"),
                                    QStringLiteral("Paint no map, only a small plain tile of "
                                                   "ground (for cities far too large to paint)."));

// `text` as a whole number up to `max`; nothing when it is not one.
std::optional<uint64_t> ParseNumber(const QString& text, uint64_t max) {
    const std::string digits = text.toStdString();
    uint64_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (error != std::errc() || stop != end || value > max) {
        return std::nullopt;
    }
    return value;
}

std::filesystem::path PathOf(const CommandLine& commandLine, const QCommandLineOption& option) {
    return std::filesystem::path(commandLine.Parser().value(option).toStdString());
}

} // namespace

std::variant<GeneratorOptions, int> ParseOptions(const QStringList& arguments) {
    CommandLine commandLine(
        QStringLiteral("velmora-worldgen"),
        QStringLiteral("Makes a Velmora world: a city of junctions on a painted map, with the "
                       "sprites of its cars and traffic lights."));
    for (const QCommandLineOption* option :
         {&kOut, &kArt, &kIcons, &kColumns, &kRows, &kSeed, &kGraphOnly}) {
        commandLine.AddOption(*option);
    }
    if (const std::optional<int> status = commandLine.Parse(arguments)) {
        return *status;
    }
    const QCommandLineParser& parser = commandLine.Parser();
    GeneratorOptions options;
    QString fault;
    const auto number = [&](const QCommandLineOption& option, uint64_t max, auto& target) {
        if (!fault.isEmpty() || !parser.isSet(option)) {
            return;
        }
        if (const std::optional<uint64_t> value = ParseNumber(parser.value(option), max)) {
            target = static_cast<std::remove_reference_t<decltype(target)>>(*value);
        } else {
            fault = QStringLiteral("--%1 expects a whole number up to %2, not \"%3\"")
                        .arg(option.names().first())
                        .arg(max)
                        .arg(parser.value(option));
        }
    };
    number(kColumns, kMaxSide, options.columns);
    number(kRows, kMaxSide, options.rows);
    number(kSeed, UINT64_MAX, options.seed);
    if (!fault.isEmpty()) {
        return commandLine.UsageError(fault);
    }
    options.graphOnly = parser.isSet(kGraphOnly);
    if (parser.isSet(kOut)) {
        options.worldDirectory = PathOf(commandLine, kOut);
    }
    if (parser.isSet(kArt)) {
        options.artDirectory = PathOf(commandLine, kArt);
    }
    if (parser.isSet(kIcons)) {
        options.iconDirectory = PathOf(commandLine, kIcons);
    }
    if (!options.worldDirectory && !options.artDirectory && !options.iconDirectory) {
        return commandLine.UsageError(
            QStringLiteral("nothing to do: give --out DIR, --art DIR, --icons DIR or several"));
    }
    return options;
}

} // namespace velmora::worldgen
