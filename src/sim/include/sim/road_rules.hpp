#pragma once

namespace velmora {

// The distances, in map pixels, that the automaton's inputs test.
inline constexpr int kApproachZone = 60;    // x1: the junction ahead is near
inline constexpr int kStopLine = 25;        // x2: the stop line before the junction centre
inline constexpr int kCarGap = 40;          // x0: a car stands less than this far ahead
inline constexpr int kNewEdgeDistance = 37; // where a car starts the edge after a turn
inline constexpr int kCarStep = 3;          // how far a driving car moves in a step

// The shortest road the editor and the importer make. A car enters a road
// kNewEdgeDistance (37) past the junction it leaves, and takes hold of the
// junction ahead from kApproachZone (60) before its centre. With 100 pixels
// it drives at least one step on the road before it must hold the next
// junction, and the stop line (kStopLine, 25 before the centre) lies 38
// pixels beyond where it entered, so it always stops there by driving on,
// never by being put back. A car added at a junction (60 along its road)
// also starts before the stop line.
inline constexpr int kMinRoadPixels = kNewEdgeDistance + kApproachZone + kCarStep;

} // namespace velmora
