#include "results/column_names.hpp"

#include <algorithm>
#include <array>

#include "sim/directions.hpp"

namespace velmora {
namespace {

constexpr std::array<std::string_view, CarState::Count> kStateKeys = {
    "driving",      "waiting_behind_car", "approaching",   "waiting_before_junction",
    "at_stop_line", "turning_left",       "turning_right", "crossing_straight"};

} // namespace

std::string_view StateKey(int state) {
    return kStateKeys.at(static_cast<std::size_t>(state));
}

std::string ReasonKey(Reason reason) {
    std::string key = ReasonName(reason);
    std::replace(key.begin(), key.end(), '-', '_');
    return key;
}

} // namespace velmora
