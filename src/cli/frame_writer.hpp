#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "cli/options.hpp"

class CWorld;

// Writes the scene as DIR/frame-000123.png after every M-th step: the whole
// map, or only the viewport the options give.
class CFrameWriter {
  public:
    // The largest frame, in pixels, that is drawn as one picture.
    static constexpr int64_t kMaxPixels = 100'000'000;

    CFrameWriter(CWorld& world, const std::filesystem::path& directory, int64_t every,
                 const std::optional<FrameArea>& viewport);
    ~CFrameWriter();

    // After step `step`; writes a frame if the step is due. Raises an error
    // naming the file that cannot be written.
    void AfterStep(int64_t step);

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
