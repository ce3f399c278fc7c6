/*
 * Chooses round intervals and ends for an axis, from which TickValues lists the ticks.
 */
#include "ui/round_ticks.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace velmora {

// Climbs through 1, 2, 5, 10, 20, 50 and so on: 130 gives 200, and anything up to 1 gives 1.
double RoundTop(double value) {
    double top = 1;
    while (top < value) {
        for (const double factor : {2.0, 2.5, 2.0}) {
            top *= factor;
            if (top >= value) {
                break;
            }
        }
    }
    return top;
}

// For 130 and 4 ticks, 32.5 rounds up to 50, and three intervals reach 150.
AxisTicks ValueTicks(double most, int ticks) {
    const double interval = RoundTop(std::max(1.0, most / std::max(1, ticks)));
    return {0, interval * std::max(1.0, std::ceil(most / interval)), interval};
}

AxisTicks StepTicks(double first, double end, double width, double label) {
    const double labels = std::max(1.0, std::floor(width / std::max(1.0, label)));
    return {first, end, RoundTop((end - first) / labels)};
}

// Starts at the first multiple of the interval not below `first`: 130 with an interval of 50
// starts at 150.
std::vector<double> TickValues(const AxisTicks& axis) {
    std::vector<double> ticks;
    for (double tick = std::ceil(axis.first / axis.interval) * axis.interval; tick <= axis.last;
         tick += axis.interval) {
        ticks.push_back(tick);
    }
    return ticks;
}

} // namespace velmora
