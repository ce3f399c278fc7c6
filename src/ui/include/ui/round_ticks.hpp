#pragma once

namespace velmora {

// The round number (1, 2 or 5 times a power of ten) at or above `value`, and
// at least 1: the top of a value axis, or the distance between step ticks.
double RoundTop(double value);

} // namespace velmora
