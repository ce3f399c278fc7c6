/*
 * Turns the text of a signals file into one controller setting per junction, puts those settings
 * into a world, and writes settings back as text. Loading runs from the folder lookup through
 * reading and parsing to the world, and parsing finishes before the world is touched, so a refused
 * file changes no controller. The road graph must be in the world first, since junction numbers
 * are checked against it and a kind of -1 marks a junction without a light.
 */
#include "load/signals_file.hpp"

#include <system_error>

#include "load/file_reader.hpp"
#include "signals_json.hpp"
#include "snapshot_fields.hpp"

namespace velmora {

namespace {

using json = nlohmann::json;

// The junction that entry `where` names: one that exists and has a light.
int ReadJunction(const json& entry, const std::string& where, const CSnapshotFields& fields,
                 const std::vector<Junction>& junctions) {
    if (!entry.is_object()) {
        fields.Refuse(where, "expected an object, found " + entry.dump());
    }
    // With 9 junctions the accepted numbers are 0 to 8; an empty graph gives the range 0 to -1,
    // which no number meets.
    const int last = static_cast<int>(junctions.size()) - 1;
    const int j = fields.Field(entry, where, "junction", 0, last);
    if (junctions[static_cast<std::size_t>(j)].kind == -1) {
        fields.Refuse(where, "junction " + std::to_string(j) +
                                 " has no traffic light, so it takes no controller");
    }
    return j;
}

} // namespace

std::vector<SignalSettings> ParseSignals(std::string_view text, const std::string& fileName,
                                         const std::vector<Junction>& junctions) {
    const CSnapshotFields fields(fileName);
    const json root = ParseStrictJson(text, fields);
    if (!root.is_object()) {
        fields.Refuse("", "expected an object with \"all\" and \"junctions\"");
    }
    for (const auto& [key, value] : root.items()) {
        if (key != "all" && key != "junctions") {
            fields.Refuse("",
                          "unknown key \"" + key + "\"; the file takes \"all\" and \"junctions\"");
        }
    }
    std::vector<SignalSettings> settings(junctions.size());
    if (root.contains("all")) {
        // No extra key is allowed here, so a "junction" inside "all" is refused as unknown.
        const SignalSettings all = ReadSignalSettings(root["all"], "all", fields, {});
        for (std::size_t j = 0; j < junctions.size(); ++j) {
            if (junctions[j].kind != -1) {
                settings[j] = all;
            }
        }
    }
    if (!root.contains("junctions")) {
        return settings;
    }
    const json& list = fields.Array(root["junctions"], "junctions", CSnapshotFields::kAnySize);
    // Kept apart from the settings, because after "all" a filled slot does not show whether an
    // entry has named it.
    std::vector<bool> named(junctions.size(), false);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = CSnapshotFields::Index("junctions", i);
        const int j = ReadJunction(list[i], where, fields, junctions);
        const std::string junction = where + " (junction " + std::to_string(j) + ")";
        if (named[static_cast<std::size_t>(j)]) {
            fields.Refuse(junction, "the junction is named twice");
        }
        named[static_cast<std::size_t>(j)] = true;
        // The entry starts from the defaults, not from "all": if "all" is fixed with
        // green_north_south 40 and the entry says only fixed, its green is the default, not 40.
        settings[static_cast<std::size_t>(j)] =
            ReadSignalSettings(list[i], junction, fields, {"junction"});
    }
    return settings;
}

void ApplySignals(CWorld& world, const std::vector<SignalSettings>& settings) {
    for (std::size_t j = 0; j < settings.size() && j < world.m_junctions.size(); ++j) {
        const int junction = static_cast<int>(j);
        if (world.m_junctions[j].kind != -1 &&
            world.Signals().At(junction).settings != settings[j]) {
            world.SetSignal(junction, settings[j]);
        }
    }
}

void LoadSignals(CWorld& world, const std::filesystem::path& path, const std::string& fileName) {
    const std::string text = ReadFileBytes(path, fileName);
    ApplySignals(world, ParseSignals(text, fileName, world.m_junctions));
}

void LoadSignalsBeside(CWorld& world, const std::filesystem::path& directory) {
    std::error_code error;
    const std::filesystem::path path = directory / kSignalsFileName;
    // With an error code, exists returns false instead of throwing when the lookup fails, so that
    // case loads like a folder without the file.
    if (std::filesystem::exists(path, error)) {
        LoadSignals(world, path, kSignalsFileName);
    }
}

std::string SignalsText(const std::vector<SignalSettings>& settings,
                        const std::vector<Junction>& junctions) {
    std::string out = "{\n  \"junctions\": [";
    bool first = true;
    for (std::size_t j = 0; j < settings.size() && j < junctions.size(); ++j) {
        if (junctions[j].kind == -1) {
            continue;
        }
        // The ordered type keeps insertion order, so "junction" comes first and the controller's
        // keys follow it.
        nlohmann::ordered_json entry = {{"junction", j}};
        entry.update(SignalSettingsJson(settings[j]));
        out += (first ? "\n    " : ",\n    ") + entry.dump();
        first = false;
    }
    // Without any light, first is still true and the list closes on its own line as "junctions":
    // [].
    out += first ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

} // namespace velmora
