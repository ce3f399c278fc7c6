#pragma once

#include <cstddef>

namespace velmora {

// The threads a picture of many cars is drawn with: by default the machine's
// cores, up to eight (beyond that the memory, not the cores, sets the pace).
// The picture is the same on any number.
std::size_t DrawingThreads();
// Sets that number for every picture drawn from now on; 0 goes back to the
// default.
void SetDrawingThreads(std::size_t threads);

} // namespace velmora
