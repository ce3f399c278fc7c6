#include "import/command_options.hpp"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "cmdline/command_line.hpp"

namespace velmora::importer {

namespace {

QString DefaultClasses() {
    QStringList names;
    for (const std::string& name : osm::DefaultRoadClasses()) {
        names += QString::fromStdString(name);
    }
    return names.join(QStringLiteral(", "));
}

const QCommandLineOption kOut(QStringLiteral("out"),
                              QStringLiteral("Write the world into DIR: World.txt, Map.bmp, "
                                             "Roads.txt, the 40 sprites, Signals.osm.json, "
                                             "ImportReport.json and ATTRIBUTION.txt."),
                              QStringLiteral("DIR"));
const QCommandLineOption kBox(QStringLiteral("bbox"),
                              QStringLiteral("Keep the streets inside this box of longitudes "
                                             "and latitudes in degrees; streets it cuts are "
                                             "pruned back to their last crossing (default: all "
                                             "the data)."),
                              QStringLiteral("W,S,E,N"));
const QCommandLineOption kRoads(QStringLiteral("roads"),
                                QStringLiteral("The street classes (highway=*) to keep, comma "
                                               "separated (default: %1).")
                                    .arg(DefaultClasses()),
                                QStringLiteral("LIST"));
const QCommandLineOption kScale(QStringLiteral("scale"),
                                QStringLiteral("Map pixels per metre (default 5: a car's 40-pixel "
                                               "gap is 8 m, a car and the space behind it, and "
                                               "its 3 pixels a step 43 km/h)."),
                                QStringLiteral("PX"));
const QCommandLineOption kMerge(QStringLiteral("merge"),
                                QStringLiteral("Join the nodes of one crossing (two "
                                               "carriageways, a small roundabout, a short link) "
                                               "that lie within M metres along a street "
                                               "(default 25)."),
                                QStringLiteral("M"));
const QCommandLineOption kSeed(QStringLiteral("seed"),
                               QStringLiteral("Varies the scenery that the map painter adds; "
                                              "kept in the report (default 1)."),
                               QStringLiteral("S"));

std::optional<double> ParseDecimal(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<osm::GeoBox> ParseBox(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) {
        return std::nullopt;
    }
    double values[4];
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> value = ParseDecimal(parts[i].trimmed().toStdString());
        if (!value) {
            return std::nullopt;
        }
        values[i] = *value;
    }
    return osm::GeoBox{values[0], values[1], values[2], values[3]};
}

std::vector<std::string> ParseClasses(const QString& text) {
    std::vector<std::string> classes;
    for (const QString& part : text.split(QLatin1Char(','))) {
        classes.push_back(part.trimmed().toStdString());
    }
    return classes;
}

} // namespace

std::variant<ImportCommand, int> ParseOptions(const QStringList& arguments) {
    CommandLine commandLine(
        QStringLiteral("velmora-import"),
        QStringLiteral("Makes a Velmora world of the streets in an OpenStreetMap file (.osm,\n"
                       ".osm.bz2, .osm.gz or .osm.pbf). Every street becomes a two-way road;\n"
                       "crossings are merged, dead ends pruned and junctions fitted to the four\n"
                       "headings, north up and to the right. The report, printed and written as\n"
                       "ImportReport.json, lists every change."));
    for (const QCommandLineOption* option : {&kOut, &kBox, &kRoads, &kScale, &kMerge, &kSeed}) {
        commandLine.AddOption(*option);
    }
    commandLine.AddPositional(QStringLiteral("FILE"),
                              QStringLiteral("The OpenStreetMap file to import."),
                              QStringLiteral("FILE"));
    if (const std::optional<int> status = commandLine.Parse(arguments)) {
        return *status;
    }
    const QCommandLineParser& parser = commandLine.Parser();
    if (parser.positionalArguments().isEmpty()) {
        return commandLine.UsageError(QStringLiteral("no FILE to import"));
    }
    if (!parser.isSet(kOut)) {
        return commandLine.UsageError(QStringLiteral("no --out DIR to write the world into"));
    }
    ImportCommand command;
    command.input = parser.positionalArguments().front().toStdString();
    command.out = parser.value(kOut).toStdString();
    osm::ImportOptions& options = command.options;
    if (parser.isSet(kBox)) {
        options.box = ParseBox(parser.value(kBox));
        if (!options.box) {
            return commandLine.UsageError(
                QStringLiteral("--bbox expects four numbers W,S,E,N in degrees, not \"%1\"")
                    .arg(parser.value(kBox)));
        }
    }
    if (parser.isSet(kRoads)) {
        options.roadClasses = ParseClasses(parser.value(kRoads));
    }
    const auto decimal = [&](const QCommandLineOption& option, double& target) {
        if (!parser.isSet(option)) {
            return true;
        }
        const std::optional<double> value = ParseDecimal(parser.value(option).toStdString());
        target = value.value_or(0);
        return value.has_value();
    };
    if (!decimal(kScale, options.pixelsPerMetre) || !decimal(kMerge, options.mergeMetres)) {
        return commandLine.UsageError(
            QStringLiteral("--scale and --merge expect a number, not \"%1\"")
                .arg(parser.isSet(kScale) ? parser.value(kScale) : parser.value(kMerge)));
    }
    if (parser.isSet(kSeed)) {
        const std::string text = parser.value(kSeed).toStdString();
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, options.sceneSeed);
        if (error != std::errc() || stop != end) {
            return commandLine.UsageError(
                QStringLiteral("--seed expects a whole number, not \"%1\"")
                    .arg(parser.value(kSeed)));
        }
    }
    if (const std::string fault = osm::CheckOptions(options); !fault.empty()) {
        return commandLine.UsageError(QString::fromStdString(fault));
    }
    return command;
}

} // namespace velmora::importer
