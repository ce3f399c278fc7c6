#pragma once

namespace velmora {

// The distances, in map pixels, that the automaton's inputs test.
inline constexpr int kApproachZone = 60;    // x1: the junction ahead is near
inline constexpr int kStopLine = 25;        // x2: the stop line before the junction centre
inline constexpr int kCarGap = 40;          // x0: a car stands less than this far ahead
inline constexpr int kNewEdgeDistance = 37; // where a car starts the edge after a turn

} // namespace velmora
