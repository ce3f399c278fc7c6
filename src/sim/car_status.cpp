/*
 * Turns a hyphenated name into an underscored key: "red-light" becomes "red_light".
 */
#include "sim/car_status.hpp"

#include <algorithm>

namespace velmora {

std::string KeyOf(std::string_view name) {
    std::string key(name);
    std::replace(key.begin(), key.end(), '-', '_');
    return key;
}

} // namespace velmora
