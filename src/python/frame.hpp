#pragma once

#include <pybind11/numpy.h>

namespace velmora {

class CWorldSession;

// The whole scene as the runner's --frames draws it, as a uint8 NumPy array
// of shape (height, width, 3) in RGB order. The caller holds the world's lock.
pybind11::array_t<uint8_t> FramePixels(const CWorldSession& session);

} // namespace velmora
