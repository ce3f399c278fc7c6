// The video encoder against stand-ins for ffmpeg that fail in each way a real
// one can: every failure ends with the reason, ffmpeg stopped, no partial
// file, and the older video of that name as it was.
#include <gtest/gtest.h>

#include <QImage>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "render/video_encoder.hpp"
#include "test_world.hpp"

namespace velmora {

namespace {

namespace fs = std::filesystem;

using namespace std::chrono_literals;

// Short for the stand-ins that stall, so that they cost the test little;
// the others have all the time a loaded machine may need.
constexpr std::chrono::milliseconds kShort = 300ms;
constexpr std::chrono::milliseconds kLong = CVideoEncoder::kPatience;

struct FfmpegCase {
    const char* name;
    // The stand-in's shell script; $out is the file it was asked to write.
    const char* script;
    // Frames sent before Finish, of side × side pixels: a stand-in that
    // stops reading needs many large ones to fill the socket; small ones fit
    // in it whether the stand-in reads or not.
    int frames;
    int side;
    std::chrono::milliseconds patience;
    const char* error;
};

const FfmpegCase kCases[] = {
    {"stops reading", "exec sleep 600", 50, 400, kShort,
     "clip.mp4: ffmpeg has taken no frame for 0.3 s; the video was given up"},
    {"hangs at the end", "cat > /dev/null; printf x > \"$out\"; exec sleep 600", 2, 32, kShort,
     "clip.mp4: ffmpeg has written nothing for 0.3 s; the video was given up"},
    {"quits at once", "printf x > \"$out\"; echo 'fake: cannot encode' >&2; exit 1", 50, 32, kLong,
     "clip.mp4: ffmpeg failed (exit status 1): fake: cannot encode"},
    {"fails at the end", "cat > /dev/null; printf x > \"$out\"; echo 'fake: bad' >&2; exit 1", 2,
     32, kLong, "clip.mp4: ffmpeg failed (exit status 1): fake: bad"},
    // ffmpeg ends with status 0 when the disk fills as it writes the trailer.
    {"reports a failed write but ends well",
     "cat > /dev/null; printf x > \"$out\"; "
     "echo \"Error writing trailer of file:$out: No space left on device\" >&2",
     2, 32, kLong,
     "clip.mp4: ffmpeg failed: Error writing trailer of clip.mp4: No space left on device"},
};

class VideoEncoderTest : public ::testing::TestWithParam<FfmpegCase> {
  protected:
    void SetUp() override {
        const fs::path program = m_programs.Path() / "ffmpeg";
        std::ofstream(program) << "#!/bin/sh\nfor out; do :; done\nout=${out#file:}\n"
                               << GetParam().script << "\n";
        fs::permissions(program, fs::perms::owner_all);
        m_path = std::getenv("PATH");
        setenv("PATH", (m_programs.Path().string() + ":" + m_path).c_str(), 1);
        std::ofstream(Video()) << "old video";
    }
    void TearDown() override { setenv("PATH", m_path.c_str(), 1); }

    fs::path Video() const { return m_videos.Path() / "clip.mp4"; }

    // The files in the videos' folder, with their content.
    std::vector<std::string> Left() const {
        std::vector<std::string> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_videos.Path())) {
            std::ostringstream content;
            content << std::ifstream(entry.path()).rdbuf();
            files.push_back(entry.path().filename().string() + ": " + content.str());
        }
        return files;
    }

    TempDir m_programs;
    TempDir m_videos;
    std::string m_path;
};

TEST_P(VideoEncoderTest, AFailedVideoLeavesNothingBehind) {
    const FfmpegCase& c = GetParam();
    const QImage frame(c.side, c.side, QImage::Format_RGB32);
    std::string error;
    {
        // From the videos' folder, so that the messages name the file as given.
        const fs::path before = fs::current_path();
        fs::current_path(m_videos.Path());
        try {
            CVideoEncoder encoder(QStringLiteral("clip.mp4"), frame.size(), QStringLiteral("20"),
                                  c.patience);
            for (int i = 0; i < c.frames; ++i) {
                encoder.AddFrame(frame);
            }
            encoder.Finish();
        } catch (const std::runtime_error& failure) {
            error = failure.what();
        }
        fs::current_path(before);
    }
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(Left(), std::vector<std::string>{"clip.mp4: old video"});
}

INSTANTIATE_TEST_SUITE_P(Ffmpeg, VideoEncoderTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// An encoder dropped before Finish (the run failed elsewhere, the window
// closed) stops ffmpeg and leaves no file.
TEST(VideoEncoder, AnUnfinishedVideoIsRemoved) {
    if (CVideoEncoder::FindProgram().isEmpty()) {
        GTEST_SKIP() << "ffmpeg is not installed";
    }
    TempDir videos;
    const QImage frame(64, 48, QImage::Format_RGB32);
    {
        CVideoEncoder encoder(QString::fromStdString((videos.Path() / "clip.mp4").string()),
                              frame.size(), QStringLiteral("20"));
        encoder.AddFrame(frame);
    }
    EXPECT_TRUE(fs::is_empty(videos.Path()));
    {
        CVideoEncoder encoder(QString::fromStdString((videos.Path() / "clip.mp4").string()),
                              frame.size(), QStringLiteral("20"));
        encoder.AddFrame(frame);
        encoder.Finish();
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(videos.Path()), {}), 1);
    EXPECT_GT(fs::file_size(videos.Path() / "clip.mp4"), 0u);
}

} // namespace

} // namespace velmora
