/*
 * Draws the world at chosen steps and sends the picture to a video, to numbered PNG files or to
 * both. The constructor settles the picture area, checks its size and prepares the outputs, so
 * that bad options fail before the first picture. AfterStep is then called with the step numbers,
 * and Finish ends the video.
 */
#include "frame_writer.hpp"

#include <QImage>
#include <QRect>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "interrupt_watch.hpp"
#include "load/printable_text.hpp"
#include "render/frame.hpp"
#include "render/png_file.hpp"
#include "render/scene_renderer.hpp"
#include "render/video_encoder.hpp"

namespace velmora::cli {

struct CFrameWriter::Impl {
    CSceneRenderer renderer;
    std::filesystem::path directory; // empty: no pictures
    int64_t every;
    QRect area;
    // Made before the video and dropped after it, so that a signal never
    // ends the program while an unfinished video stands on the disk.
    std::optional<CInterruptWatch> interruptWatch;
    std::optional<CVideoEncoder> video;
    const velmora::COutputGuard& guard;
};

namespace {

std::string FrameName(int64_t step) {
    char name[32];
    // Step 40 gives "frame-000040.png". The zeros keep names in step order up to 999999; longer
    // numbers widen the name, and even the longest 64-bit value fits the 32 bytes.
    std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(step));
    return name;
}

// A video plays in real time: the window steps once per 50 ms tick, and a
// frame stands for `every` steps.
QString VideoFrameRate(int64_t every) {
    // With `every` at 5 this is "20/5", four frames a second. A fraction keeps rates such as 20/3
    // exact.
    return QStringLiteral("20/%1").arg(every);
}

// How long ffmpeg may make no progress before the video is given up:
// VELMORA_FFMPEG_TIMEOUT in seconds where a slow disk needs more (or a test
// less), the encoder's own patience otherwise.
std::chrono::milliseconds VideoPatience() {
    constexpr const char* kVariable = "VELMORA_FFMPEG_TIMEOUT";
    constexpr double kMostSeconds = 86'400;
    const char* text = std::getenv(kVariable);
    if (text == nullptr) {
        return CVideoEncoder::kPatience;
    }
    const std::string_view value(text);
    double seconds = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    // The number must take up the whole text, so "5s" is refused. Writing the test as !(seconds >
    // 0) also refuses NaN, which a plain <= 0 would let through.
    if (error != std::errc() || end != value.data() + value.size() || !(seconds > 0) ||
        seconds > kMostSeconds) {
        throw std::runtime_error(std::string(kVariable) +
                                 ": expects seconds above 0 and up to 86400, not " +
                                 velmora::QuotedText(value));
    }
    // 2.5 seconds become 2500 ms; a tiny value such as 0.0001 would round to 0 and is raised to 1
    // ms.
    return std::chrono::milliseconds(std::max<int64_t>(1, std::llround(seconds * 1000)));
}

} // namespace

CFrameWriter::CFrameWriter(const CWorld& world, const CliOptions& options,
                           const velmora::COutputGuard& guard)
    : m_impl(new Impl{
          CSceneRenderer(world), options.framesDir, options.framesEvery, {}, {}, {}, guard}) {
    const std::optional<FrameArea>& viewport = options.viewport;
    m_impl->area = viewport ? QRect(viewport->x, viewport->y, viewport->width, viewport->height)
                            : QRect(QPoint(0, 0), m_impl->renderer.SceneSize());
    // Widened before multiplying: 50000 x 50000 does not fit a 32-bit int and could slip past the
    // limit.
    const int64_t pixels = static_cast<int64_t>(m_impl->area.width()) * m_impl->area.height();
    if (pixels > kMaxPixels) {
        throw std::runtime_error("--frames: a frame of " + std::to_string(m_impl->area.width()) +
                                 " x " + std::to_string(m_impl->area.height()) +
                                 " pixels is too large; choose a part with --viewport");
    }
    if (!options.videoFile.empty()) {
        guard.Check(options.videoFile, "--video");
        m_impl->interruptWatch.emplace();
        m_impl->video.emplace(QString::fromStdString(options.videoFile), m_impl->area.size(),
                              VideoFrameRate(options.framesEvery), VideoPatience());
    }
    const std::filesystem::path& directory = m_impl->directory;
    std::error_code error;
    // create_directories also returns false for a folder that already exists, so the error code is
    // tested instead of the result.
    if (!directory.empty() && (std::filesystem::create_directories(directory, error), error)) {
        throw std::runtime_error(velmora::PrintableText(directory.string()) +
                                 ": cannot create: " + error.message());
    }
}

CFrameWriter::~CFrameWriter() = default;

void CFrameWriter::AfterStep(int64_t step) {
    if (m_impl->interruptWatch) {
        // Asked before the step filter, so an interrupt need not wait for the next step that is
        // drawn.
        CInterruptWatch::Check();
    }
    // With `every` at 10, steps 0, 10 and 20 are drawn. It must not be zero, as it divides here.
    if (step % m_impl->every != 0) {
        return;
    }
    const QImage frame = RenderFrame(m_impl->renderer, m_impl->area);
    if (m_impl->video) {
        m_impl->video->AddFrame(frame);
    }
    if (m_impl->directory.empty()) {
        return;
    }
    const std::filesystem::path file = m_impl->directory / FrameName(step);
    // The name is known only now, so each picture's path goes to the guard just before it is
    // written.
    m_impl->guard.Check(file, "--frames");
    velmora::SavePngFile(frame, file);
}

void CFrameWriter::Finish() {
    if (m_impl->video) {
        m_impl->video->Finish();
    }
}

} // namespace velmora::cli
