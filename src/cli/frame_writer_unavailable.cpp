#include <stdexcept>

#include "cli/frame_writer.hpp"

// Built without the Qt parts: there is nothing to draw frames with.
struct CFrameWriter::Impl {};

CFrameWriter::CFrameWriter(CWorld&, const std::filesystem::path&, int64_t,
                           const std::optional<FrameArea>&) {
    throw std::runtime_error("--frames: this velmora-cli was built without the renderer");
}

CFrameWriter::~CFrameWriter() = default;

void CFrameWriter::AfterStep(int64_t) {}
