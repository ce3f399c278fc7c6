#include <gtest/gtest.h>

#include <QImage>

#include "cli_run_fixture.hpp"
#include "render/frame.hpp"
#include "render/scene_renderer.hpp"

namespace {

TEST_F(CliRunTest, WritesFramesOfTheMapOrAViewport) {
    const RunResult whole = Run(WorldArg() + " --steps 4 --frames shots --frames-every 2");
    ASSERT_EQ(whole.status, 0) << whole.err;
    EXPECT_FALSE(std::filesystem::exists(Scratch("shots/frame-000001.png")));
    for (const char* name : {"shots/frame-000002.png", "shots/frame-000004.png"}) {
        const QImage frame(QString::fromStdString(Scratch(name).string()));
        EXPECT_FALSE(frame.isNull()) << name;
    }
    CReferenceRun reference(World());
    CSceneRenderer renderer(reference.World());
    for (int step = 0; step < 4; ++step) {
        reference.World().Step();
    }
    const QImage expected = RenderFrame(renderer, QRect(QPoint(0, 0), renderer.SceneSize()));
    EXPECT_EQ(QImage(QString::fromStdString(Scratch("shots/frame-000004.png").string()))
                  .convertToFormat(expected.format()),
              expected);

    const RunResult part = Run(WorldArg() + " --steps 1 --frames part --viewport 10,20,30,40");
    ASSERT_EQ(part.status, 0) << part.err;
    const QImage frame(QString::fromStdString(Scratch("part/frame-000001.png").string()));
    EXPECT_EQ(frame.size(), QSize(30, 40));
}

} // namespace
