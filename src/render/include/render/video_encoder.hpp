#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <chrono>
#include <filesystem>
#include <sys/types.h>

namespace velmora {

// Encodes pictures into a video file through the ffmpeg program: raw frames go
// down a socket into its standard input, so no video library is linked in.
// ffmpeg picks the codec from the file's extension (H.264 for .mp4 and .mkv).
// It writes a hidden file beside the target, which takes the target's name
// only once ffmpeg has completed it: a video that fails or is given up leaves
// no partial file, and an older video of that name stays as it was.
class CVideoEncoder {
  public:
    // How long ffmpeg may take no frame data, or write nothing while it
    // completes the file, before the video is given up.
    static constexpr std::chrono::milliseconds kPatience{30'000};

    // The ffmpeg program on the search path; empty when there is none.
    static QString FindProgram();

    // Starts ffmpeg writing `path` at `frameRate` frames per second, a whole
    // number or a fraction such as "20/3". Every frame must be of `size`.
    // Raises std::runtime_error naming the file when ffmpeg cannot start.
    CVideoEncoder(const QString& path, QSize size, const QString& frameRate,
                  std::chrono::milliseconds patience = kPatience);
    // An encoder that was not finished stops ffmpeg and removes its file.
    ~CVideoEncoder();
    CVideoEncoder(const CVideoEncoder&) = delete;
    CVideoEncoder& operator=(const CVideoEncoder&) = delete;

    // Raises std::runtime_error when ffmpeg quit or took nothing for the
    // patience; the video is then given up.
    void AddFrame(const QImage& frame);
    // Ends the stream, waits for ffmpeg to complete the file and puts it in
    // place; raises std::runtime_error with ffmpeg's own message when it
    // failed, and the video is given up.
    void Finish();

    QSize FrameSize() const { return m_size; }
    int FrameCount() const { return m_frames; }

  private:
    void Start(const QString& program, const QString& frameRate);
    void Send(const char* bytes, std::size_t count);
    // False when the socket stays full until `deadline`.
    bool WaitUntilWritable(std::chrono::steady_clock::time_point deadline) const;
    // Closes ffmpeg's input and waits for it as WaitWhileWriting does.
    int EndInput();
    // Gives the video up once ffmpeg has ended, with its exit status.
    [[noreturn]] void FailOnceEnded();
    [[noreturn]] void FailWith(int status);
    // Gives the video up, with ffmpeg's own message when it has one.
    [[noreturn]] void Fail(const QString& what);
    QString FfmpegMessage() const;
    // Waits for ffmpeg to end while it keeps writing; returns its exit status,
    // or -1 when it wrote nothing for the patience and was killed.
    int WaitWhileWriting();
    // Kills ffmpeg if it runs and removes the file unless it was put in place.
    void Stop();

    QString m_path;
    std::filesystem::path m_target;  // m_path, its links followed
    std::filesystem::path m_partial; // where ffmpeg writes
    QSize m_size;
    std::chrono::milliseconds m_patience;
    int m_frames = 0;
    int m_input = -1;     // our end of ffmpeg's standard input
    int m_errorFile = -1; // what ffmpeg says, for the message on failure
    pid_t m_pid = -1;
};

} // namespace velmora
