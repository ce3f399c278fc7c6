#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QImage>
#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "cli_run_fixture.hpp"
#include "render/frame.hpp"
#include "render/scene_renderer.hpp"

namespace velmora::cli {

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

// What ffprobe reports of a video's first stream: "frames,seconds".
std::string ProbeVideo(const std::filesystem::path& video) {
    const std::string command = "ffprobe -v error -count_frames -select_streams v:0 "
                                "-show_entries stream=nb_read_frames,duration -of csv=p=0 '" +
                                video.string() + "'";
    std::string result;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
            result += buffer;
        }
        pclose(pipe);
    }
    return result;
}

// Ten seconds of the bundled city at the window's pace: 200 steps of 50 ms,
// one frame every second step.
TEST_F(CliRunTest, RecordsAVideoThatPlaysInRealTime) {
    const RunResult run =
        Run("--dir '" VELMORA_BUNDLED_WORLD "' --steps 200 --video city.mp4 --frames-every 2 "
            "--viewport 0,0,321,201");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ProbeVideo(Scratch("city.mp4")), "10.000000,100\n");
}

TEST_F(CliRunTest, VideoFailuresNameTheFile) {
    const std::string video = " --steps 100000000 --video clip.mp4";
    const RunResult noFfmpeg = RunShell("PATH=/nonexistent '" VELMORA_CLI "' " + WorldArg() +
                                        video + " > out.txt 2> err.txt");
    EXPECT_EQ(noFfmpeg.status, 1);
    EXPECT_EQ(noFfmpeg.err, "velmora-cli: clip.mp4: cannot record video: the ffmpeg program is "
                            "not installed (Debian package ffmpeg)\n");

    const RunResult noFolder = Run(WorldArg() + " --steps 3 --video missing/clip.mp4");
    EXPECT_EQ(noFolder.status, 1);
    EXPECT_EQ(noFolder.err,
              "velmora-cli: missing/clip.mp4: cannot write: No such file or directory\n");

    // The finished video takes the place of what stands at its name: only a file.
    ASSERT_EQ(::mkfifo(Scratch("pipe.mp4").c_str(), 0600), 0);
    const RunResult fifo = Run(WorldArg() + " --steps 3 --video pipe.mp4");
    EXPECT_EQ(fifo.status, 1);
    EXPECT_EQ(fifo.err, "velmora-cli: pipe.mp4: cannot record video: it is a named pipe\n");
}

struct VideoCase {
    const char* name;
    const char* ffmpeg; // a stand-in's script ($out: its output), or "" for ffmpeg itself
    const char* limits; // shell commands before the run
    const char* run;    // how the runner is started
    const char* steps;
    int status;
    const char* err; // or the start of it, when it ends in "..."
};

// A video that fails or is given up leaves no partial file, and the older
// video of that name as it was.
const VideoCase kVideoCases[] = {
    // The runner gives up on an ffmpeg that takes nothing for 30 s, or the
    // time VELMORA_FFMPEG_TIMEOUT gives, here short so the test waits little.
    {"ffmpeg stops reading", "exec sleep 600", "export VELMORA_FFMPEG_TIMEOUT=0.3; ", "",
     "100000000", 1,
     "velmora-cli: clip.mp4: ffmpeg has taken no frame for 0.3 s; the video was given up\n"},
    {"a timeout that is no time", "exec sleep 600", "export VELMORA_FFMPEG_TIMEOUT=0; ", "",
     "100000000", 1,
     "velmora-cli: VELMORA_FFMPEG_TIMEOUT: expects seconds above 0 and up to 86400, not "
     "\"0\"\n"},
    {"ffmpeg quits", "echo 'fake: cannot encode' >&2; exit 1", "", "", "100000000", 1,
     "velmora-cli: clip.mp4: ffmpeg failed (exit status 1): fake: cannot encode\n"},
    // A file size limit stands in for a full disk; ffmpeg itself then ends
    // with status 0 but says that it could not complete the file.
    {"full disk", "", "trap '' XFSZ; ulimit -f 1; ", "", "200", 1,
     "velmora-cli: clip.mp4: ffmpeg failed: ..."},
    {"Ctrl+C", "", "", "timeout --preserve-status -s INT 2 ", "100000000", 128 + SIGINT, ""},
    {"terminated", "", "", "timeout --preserve-status -s TERM 2 ", "100000000", 128 + SIGTERM, ""},
};

class VideoFailureTest : public CliRunTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(VideoFailureTest, LeavesNoPartialVideo) {
    const VideoCase& c = GetParam();
    std::string path;
    if (*c.ffmpeg != '\0') {
        std::filesystem::create_directory(Scratch("bin"));
        std::ofstream(Scratch("bin/ffmpeg")) << "#!/bin/sh\nfor out; do :; done\nout=${out#file:}\n"
                                             << c.ffmpeg << "\n";
        std::filesystem::permissions(Scratch("bin/ffmpeg"), std::filesystem::perms::owner_all);
        path = "PATH=\"$PWD/bin:$PATH\" ";
    }
    std::ofstream(Scratch("clip.mp4")) << "old video";
    const RunResult result = RunShell(std::string(c.limits) + path + c.run + "'" VELMORA_CLI "' " +
                                      WorldArg() + " --steps " + c.steps +
                                      " --viewport 0,0,400,300 --video clip.mp4 2> err.txt; "
                                      "exit $?");
    EXPECT_EQ(result.status, c.status);
    const std::string expected = c.err;
    if (expected.ends_with("...")) {
        EXPECT_EQ(result.err.substr(0, expected.size() - 3),
                  expected.substr(0, expected.size() - 3))
            << result.err;
    } else {
        EXPECT_EQ(result.err, expected);
    }
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(Scratch(""))) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    const std::vector<std::string> expectedFiles =
        *c.ffmpeg != '\0' ? std::vector<std::string>{"bin", "clip.mp4", "err.txt"}
                          : std::vector<std::string>{"clip.mp4", "err.txt"};
    EXPECT_EQ(left, expectedFiles);
    EXPECT_EQ(ReadText(Scratch("clip.mp4")), "old video");
}

INSTANTIATE_TEST_SUITE_P(Video, VideoFailureTest, ::testing::ValuesIn(kVideoCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// A frame that cannot be written in full stops the run with the file named
// and leaves no broken picture behind.
TEST_F(CliRunTest, FailsOnTheFirstFrameThatCannotBeWritten) {
    std::filesystem::create_directory(Scratch("full"));
    std::filesystem::create_symlink("/dev/full", Scratch("full/frame-000001.png"));
    const struct {
        const char* name;
        std::string limits; // shell commands before the run
        const char* folder;
    } cases[] = {
        {"link to a full device", "", "full"},
        // A file size limit stands in for a full disk; with SIGXFSZ ignored
        // the limit makes the write fail instead of ending the program.
        {"full disk", "trap '' XFSZ; ulimit -f 1; ", "small"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = c.folder;
        // A large viewport makes a frame larger than the limit.
        const RunResult result =
            RunShell(c.limits + Cli() + " " + WorldArg() + " --steps 3 --viewport 0,0,2000,2000" +
                     " --frames " + folder + " 2> err.txt");
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(
            result.err.rfind("velmora-cli: " + folder + "/frame-000001.png: cannot write: ", 0), 0u)
            << result.err;
        EXPECT_FALSE(std::filesystem::is_regular_file(Scratch(folder + "/frame-000001.png")));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Scratch(folder)), {}),
                  folder == "full" ? 1 : 0);
    }
}

} // namespace

} // namespace velmora::cli
