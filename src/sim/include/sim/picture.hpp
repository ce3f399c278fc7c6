#pragma once

#include <cstdint>
#include <vector>

namespace velmora {

// A 32-bit picture in plain memory: rows top-down, each pixel one
// little-endian word 0xAARRGGBB (bytes blue, green, red, alpha), premultiplied.
// An empty picture (no pixels) stands for a slot that was never loaded.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    bool empty() const { return pixels.empty(); }
};

} // namespace velmora
