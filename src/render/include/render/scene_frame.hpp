#pragma once

#include <cstdint>
#include <vector>

namespace velmora {

// One car as a picture of the scene shows it.
struct FrameCar {
    int32_t cx = 0; // centre of its picture, in map pixels
    int32_t cy = 0;
    int32_t slot = 0; // its picture (see CarPlacement)
    int32_t state = 0;
};

// What the scene shows of the moving parts of a world at one step: every
// car's place, picture and state, in fleet order, and every light's phase, by
// junction. A repaint draws it at any zoom and scroll without reading the
// cars or the lights, which a step may be changing meanwhile.
struct SceneFrame {
    std::vector<FrameCar> cars;
    std::vector<int32_t> phases;
};

} // namespace velmora
