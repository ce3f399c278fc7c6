/*
 * Turns states and reasons into keys through KeyOf; a state outside kStateTable throws
 * std::out_of_range.
 */
#include "results/column_names.hpp"

#include "sim/car_status.hpp"

namespace velmora {

std::string StateKey(int state) {
    return KeyOf(kStateTable.at(static_cast<std::size_t>(state)).name);
}

std::string ReasonKey(Reason reason) {
    return KeyOf(ReasonEntry(reason).name);
}

} // namespace velmora
