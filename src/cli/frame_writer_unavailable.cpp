#include <stdexcept>
#include <string>

#include "frame_writer.hpp"

namespace velmora::cli {

// Built without the Qt parts: there is nothing to draw frames with.
struct CFrameWriter::Impl {};

CFrameWriter::CFrameWriter(const CWorld&, const CliOptions& options, const velmora::COutputGuard&) {
    throw std::runtime_error(std::string(options.framesDir.empty() ? "--video" : "--frames") +
                             ": this velmora-cli was built without the renderer");
}

CFrameWriter::~CFrameWriter() = default;

void CFrameWriter::AfterStep(int64_t) {}

void CFrameWriter::Finish() {}

} // namespace velmora::cli
