#pragma once

namespace velmora {

// How fast the simulation runs: the timer's period (a frame) and the steps of
// each frame. Speeds above real time run more steps per 50 ms frame rather
// than a shorter timer, so the picture stays as smooth and the window as
// responsive. A tick that comes late takes the steps of the frames it missed.
struct SimSpeed {
    const char* label;
    int periodMs;
    int stepsPerTick; // per frame; 0: as many as fit into kFastTickBudgetMs
};

inline constexpr SimSpeed kSimSpeeds[] = {
    {"0.25×", 200, 1}, {"0.5×", 100, 1}, {"1×", 50, 1},      {"2×", 50, 2},
    {"4×", 50, 4},     {"8×", 50, 8},    {"Fastest", 50, 0},
};
inline constexpr int kRealTimeSpeed = 2;
inline constexpr int kFastestSpeed = 6;
inline constexpr int kSpeedCount = sizeof kSimSpeeds / sizeof kSimSpeeds[0];
// Stepping time of one tick as fast as it goes, and the most a tick at any
// speed steps; the rest of the 50 ms is left for painting and for the user.
inline constexpr int kFastTickBudgetMs = 35;
// As fast as it goes, a tick steps longer when the window takes longer than
// the rest of the 50 ms to paint, so that stepping keeps its share of the
// time and frames are skipped rather than steps; up to this long, so that the
// window still answers a few times a second.
inline constexpr int kFastTickLongestMs = 250;

} // namespace velmora
