#pragma once

#include <cstdint>
#include <memory>

#include "cli/options.hpp"
#include "output_guard.hpp"

namespace velmora {
class CWorld;
} // namespace velmora

namespace velmora::cli {

// Writes the scene after every M-th step as DIR/frame-000123.png, as the
// next picture of a video, or both: the whole map, or only the viewport the
// options give. Neither replaces a file that `guard` knows as an input.
class CFrameWriter {
  public:
    // The largest frame, in pixels, that is drawn as one picture.
    static constexpr int64_t kMaxPixels = 100'000'000;

    // Starts the video, if one is asked for, before anything is simulated.
    CFrameWriter(const CWorld& world, const CliOptions& options,
                 const velmora::COutputGuard& guard);
    ~CFrameWriter();

    // After step `step`; writes a frame if the step is due. Raises an error
    // naming the file that cannot be written.
    void AfterStep(int64_t step);
    // Completes the video file; raises an error if it could not be written.
    void Finish();

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace velmora::cli
