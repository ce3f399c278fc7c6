#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "sim/signals.hpp"
#include "snapshot_fields.hpp"

namespace velmora {

// One controller as a JSON object: "controller" (its name) and the settings
// it reads, in steps. Shared by signals files and snapshots.
nlohmann::ordered_json SignalSettingsJson(const SignalSettings& settings);

// The controller that `object` names at `where`. Missing settings keep their
// defaults; a key that is neither the controller's nor one of `otherKeys`, an
// unknown controller or a length out of range is refused through `fields`.
SignalSettings ReadSignalSettings(const nlohmann::json& object, const std::string& where,
                                  const CSnapshotFields& fields,
                                  std::initializer_list<std::string_view> otherKeys);

// Parses `text`, refusing through `fields` text that is no JSON and an object
// that names a key twice.
nlohmann::json ParseStrictJson(std::string_view text, const CSnapshotFields& fields);

} // namespace velmora
