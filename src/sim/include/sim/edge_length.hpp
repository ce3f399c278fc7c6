#pragma once

#include <cmath>
#include <cstdint>

namespace velmora {

// Length of an edge: the truncated Euclidean distance, squares formed exactly.
inline int EdgeLength(int64_t dx, int64_t dy) {
    return static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

} // namespace velmora
