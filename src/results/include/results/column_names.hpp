#pragma once

#include <string>

#include "sim/explanation.hpp"

namespace velmora {

// Names of the automaton's states and of the reasons for JSON keys and CSV
// columns: lower case words joined by underscores ("waiting_behind_car",
// "car_ahead"), so that they are identifiers in Python and in data frames.
std::string StateKey(int state);
std::string ReasonKey(Reason reason);

} // namespace velmora
