#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

#include "render/drawing_threads.hpp"

namespace velmora {

// Splits [0, count) into one contiguous chunk per thread, at most `threads`
// of them and none smaller than `minChunk`, and runs `work(begin, end, chunk)`
// on each, the first on the calling thread; returns once all are done.
// Chunks touch disjoint data, so the result does not depend on how many
// threads ran: the chunk number lets each write its own part of a result.
template <typename Work>
void ForEachChunk(std::size_t count, std::size_t minChunk, std::size_t threads, Work&& work) {
    const std::size_t chunks =
        std::clamp<std::size_t>(count / std::max<std::size_t>(minChunk, 1), 1, threads);
    const std::size_t size = (count + chunks - 1) / chunks;
    std::vector<std::jthread> helpers;
    helpers.reserve(chunks - 1);
    for (std::size_t chunk = 1; chunk < chunks; ++chunk) {
        const std::size_t begin = std::min(count, chunk * size);
        const std::size_t end = std::min(count, begin + size);
        helpers.emplace_back([&work, begin, end, chunk] { work(begin, end, chunk); });
    }
    work(0, std::min(count, size), 0);
}

// Below this many cars or roads a drawing thread costs more than it saves.
inline constexpr std::size_t kCarsPerDrawingThread = 65536;
inline constexpr std::size_t kRoadsPerDrawingThread = 32768;

} // namespace velmora
