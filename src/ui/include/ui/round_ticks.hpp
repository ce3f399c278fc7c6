#pragma once

#include <vector>

namespace velmora {

// The round number (1, 2 or 5 times a power of ten) at or above `value`, and
// at least 1: the top of a value axis, or the distance between step ticks.
double RoundTop(double value);

// An axis from `first` to `last` with a tick at every multiple of `interval`
// in between.
struct AxisTicks {
    double first = 0;
    double last = 1;
    double interval = 1;

    bool operator==(const AxisTicks&) const = default;
};

// A value axis from 0 with whole, round ticks, at most `ticks` of them above
// 0 (at least one); its top is the first tick at or above `most`.
AxisTicks ValueTicks(double most, int ticks);

// A step axis from `first` to `end` whose labels, each `label` wide with its
// room to spare, fit side by side into `width`: the round interval that
// leaves the most labels in.
AxisTicks StepTicks(double first, double end, double width, double label);

// The ticks of an axis, from the lowest.
std::vector<double> TickValues(const AxisTicks& axis);

} // namespace velmora
