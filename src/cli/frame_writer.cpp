#include "cli/frame_writer.hpp"

#include <QImage>
#include <QRect>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <system_error>

#include "render/frame.hpp"
#include "render/scene_renderer.hpp"

struct CFrameWriter::Impl {
    CSceneRenderer renderer;
    std::filesystem::path directory;
    int64_t every;
    QRect area;
};

namespace {

std::string FrameName(int64_t step) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(step));
    return name;
}

} // namespace

CFrameWriter::CFrameWriter(CWorld& world, const std::filesystem::path& directory, int64_t every,
                           const std::optional<FrameArea>& viewport)
    : m_impl(new Impl{CSceneRenderer(world), directory, every, {}}) {
    m_impl->area = viewport ? QRect(viewport->x, viewport->y, viewport->width, viewport->height)
                            : QRect(QPoint(0, 0), m_impl->renderer.SceneSize());
    const int64_t pixels = static_cast<int64_t>(m_impl->area.width()) * m_impl->area.height();
    if (pixels > kMaxPixels) {
        throw std::runtime_error("--frames: a frame of " + std::to_string(m_impl->area.width()) +
                                 " x " + std::to_string(m_impl->area.height()) +
                                 " pixels is too large; choose a part with --viewport");
    }
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        throw std::runtime_error(directory.string() + ": cannot create: " + error.message());
    }
}

CFrameWriter::~CFrameWriter() = default;

void CFrameWriter::AfterStep(int64_t step) {
    if (step % m_impl->every != 0) {
        return;
    }
    const std::filesystem::path file = m_impl->directory / FrameName(step);
    const QImage frame = RenderFrame(m_impl->renderer, m_impl->area);
    if (!frame.save(QString::fromStdString(file.string()), "PNG")) {
        throw std::runtime_error(file.string() + ": cannot write");
    }
}
