#pragma once

#include <string>

#include "sim/traffic_monitor.hpp"

namespace velmora {

// The CSV of the runner's --series: a header row naming the columns, then a
// row per step with the step, the cars, the cars in each automaton state
// ("state_driving", ...) and for each reason ("reason_car_ahead", ...), the
// mean and the longest wait in steps and the junction crossings of that step.
// Each appends one row ending in "\n".
void AppendSeriesHeader(std::string& out);
void AppendSeriesRow(std::string& out, const TrafficSample& sample);

} // namespace velmora
