/*
 * Holds one process-wide thread count, where 0 means that none was chosen.
 */
#include "render/drawing_threads.hpp"

#include <algorithm>
#include <atomic>
#include <thread>

namespace velmora {

namespace {

std::atomic<std::size_t> chosenThreads{0};

} // namespace

std::size_t DrawingThreads() {
    if (const std::size_t chosen = chosenThreads.load(std::memory_order_relaxed); chosen > 0) {
        return chosen;
    }
    // hardware_concurrency may return 0 when the number is unknown; the clamp makes that 1.
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
}

void SetDrawingThreads(std::size_t threads) {
    chosenThreads.store(threads, std::memory_order_relaxed);
}

} // namespace velmora
