/*
 * Translates between controller settings and JSON, and parses JSON text more strictly than the
 * library does. One table of keys per controller drives both directions, so what is written for a
 * controller is also what is accepted for it. Reading picks the controller first, then matches the
 * remaining keys against its table, and checks the finished settings as a whole. Faults go out
 * through the caller's fields object, whose Refuse must not return: the code after each call
 * relies on the check having passed.
 */
#include "signals_json.hpp"

#include <algorithm>
#include <set>
#include <vector>

namespace velmora {

namespace {

using json = nlohmann::json;

// A setting as files name it, and where it lives in SignalSettings.
struct SettingKey {
    std::string_view name;
    // A function rather than a member pointer, because a member pointer cannot name one element of
    // phaseSteps. The reference it returns serves for reading and for writing.
    int32_t& (*field)(SignalSettings&);
};

constexpr SettingKey kGreenNorthSouth{
    "green_north_south", [](SignalSettings& s) -> int32_t& { return s.phaseSteps[0]; }};
constexpr SettingKey kYellowNorthSouth{
    "yellow_north_south", [](SignalSettings& s) -> int32_t& { return s.phaseSteps[1]; }};
constexpr SettingKey kGreenEastWest{"green_east_west",
                                    [](SignalSettings& s) -> int32_t& { return s.phaseSteps[2]; }};
constexpr SettingKey kYellowEastWest{"yellow_east_west",
                                     [](SignalSettings& s) -> int32_t& { return s.phaseSteps[3]; }};
constexpr SettingKey kMinGreen{"min_green",
                               [](SignalSettings& s) -> int32_t& { return s.minGreen; }};
constexpr SettingKey kMaxGreen{"max_green",
                               [](SignalSettings& s) -> int32_t& { return s.maxGreen; }};
constexpr SettingKey kGap{"gap", [](SignalSettings& s) -> int32_t& { return s.gap; }};
constexpr SettingKey kYellow{"yellow", [](SignalSettings& s) -> int32_t& { return s.yellow; }};

// The settings each controller reads, in the order files write them.
std::vector<SettingKey> KeysOf(SignalKind kind) {
    switch (kind) {
    case SignalKind::kFixed:
        return {kGreenNorthSouth, kYellowNorthSouth, kGreenEastWest, kYellowEastWest};
    case SignalKind::kActuated:
        return {kMinGreen, kMaxGreen, kGap, kYellow};
    case SignalKind::kMaxPressure:
        return {kMinGreen, kYellow};
    // A kind without a case above has no settings, so every setting key given with it is refused.
    default:
        return {};
    }
}

std::string KindList() {
    std::string names;
    // Relies on the kinds being numbered without gaps from 0 to kSignalKinds - 1.
    for (int k = 0; k < kSignalKinds; ++k) {
        names += (k == 0 ? "" : ", ") + std::string(SignalKindName(static_cast<SignalKind>(k)));
    }
    return names;
}

std::string KeyList(const std::vector<SettingKey>& keys) {
    if (keys.empty()) {
        return "it takes no settings";
    }
    std::string names = "it takes ";
    for (std::size_t k = 0; k < keys.size(); ++k) {
        names += (k == 0 ? "" : ", ") + std::string(keys[k].name);
    }
    return names;
}

} // namespace

nlohmann::ordered_json SignalSettingsJson(const SignalSettings& settings) {
    nlohmann::ordered_json object = {{"controller", std::string(SignalKindName(settings.kind))}};
    // The key functions take a changeable reference, so the values are read through a copy of the
    // const argument.
    SignalSettings copy = settings;
    // Settings that the controller does not read are left out: a max-pressure light gives
    // controller, min_green and yellow, and a changed gap would come back as its default.
    for (const SettingKey& key : KeysOf(settings.kind)) {
        object[std::string(key.name)] = key.field(copy);
    }
    return object;
}

SignalSettings ReadSignalSettings(const json& object, const std::string& where,
                                  const CSnapshotFields& fields,
                                  std::initializer_list<std::string_view> otherKeys) {
    if (!object.is_object()) {
        fields.Refuse(where, "expected an object, found " + object.dump());
    }
    const std::string name = fields.Text(object, where, "controller");
    const std::optional<SignalKind> kind = SignalKindOf(name);
    if (!kind) {
        fields.Refuse(CSnapshotFields::Path(where, "controller"),
                      "unknown controller \"" + name + "\"; the controllers are " + KindList());
    }
    SignalSettings settings;
    settings.kind = *kind;
    const std::vector<SettingKey> keys = KeysOf(*kind);
    // The controller is already known here, so the order of the keys in the text does not matter.
    for (const auto& item : object.items()) {
        const std::string& key = item.key();
        if (key == "controller" ||
            std::find(otherKeys.begin(), otherKeys.end(), key) != otherKeys.end()) {
            continue;
        }
        // Only the chosen controller's keys count: "gap" is accepted for actuated but refused for
        // fixed.
        const auto found = std::find_if(keys.begin(), keys.end(),
                                        [&key](const SettingKey& k) { return k.name == key; });
        if (found == keys.end()) {
            fields.Refuse(where, "unknown key \"" + key + "\" for the " + name + " controller (" +
                                     KeyList(keys) + ")");
        }
        // The lower bound is 1, so a length of 0 is refused, and the range is checked before the
        // value is narrowed to 32 bits.
        found->field(settings) = static_cast<int32_t>(fields.Integer(
            item.value(), CSnapshotFields::Path(where, key.c_str()), 1, kMaxSignalSteps));
    }
    // Runs after the loop so that it sees the final values, with defaults in place of the keys not
    // given; an empty text means no fault.
    if (const std::string fault = SignalSettingsFault(settings); !fault.empty()) {
        fields.Refuse(where, fault);
    }
    return settings;
}

json ParseStrictJson(std::string_view text, const CSnapshotFields& fields) {
    // The keys named so far in each open object.
    std::vector<std::set<std::string>> open;
    // Keys are compared within one object only: two entries of a list may each have a "junction",
    // but one entry may not have two. Lists need no set of their own, since a key event comes only
    // inside an open object.
    const auto check = [&](int /*depth*/, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
            open.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            // Uncovers the enclosing object's set, so its later keys are still checked against its
            // earlier ones.
            open.pop_back();
        } else if (event == json::parse_event_t::key &&
                   !open.back().insert(parsed.get<std::string>()).second) {
            fields.Refuse("", "\"" + parsed.get<std::string>() +
                                  "\" is given twice in one object; each key is named once");
        }
        // True keeps the parsed value; false would drop it from the result.
        return true;
    };
    try {
        return json::parse(text.begin(), text.end(), check);
    } catch (const json::exception& error) {
        // The library's text says where ("at line 3, column 5") and what.
        std::string reason = error.what();
        if (const std::size_t end = reason.find("] "); end != std::string::npos) {
            reason.erase(0, end + 2);
        }
        fields.Refuse("", reason);
    }
}

} // namespace velmora
