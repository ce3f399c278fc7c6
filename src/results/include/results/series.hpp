#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "sim/traffic_monitor.hpp"

namespace velmora {

// The CSV of the runner's --series: a header row naming the columns, then a
// row per step with the step, the cars, the cars in each automaton state
// ("state_driving", ...) and for each reason ("reason_car_ahead", ...), the
// mean and the longest wait in steps and the junction crossings of that step.
// With the junctions measured, the measures of the table follow, first for
// the city ("city_queue", ...) and then for each junction ("j0_queue", ...).
// Each appends one row ending in "\n".
void AppendSeriesHeader(std::string& out, std::optional<std::size_t> measuredJunctions = {});
void AppendSeriesRow(std::string& out, const TrafficSample& sample,
                     const JunctionCounts* measures = nullptr);

} // namespace velmora
