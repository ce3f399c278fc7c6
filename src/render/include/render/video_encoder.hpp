#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <sys/types.h>

namespace velmora {

// Encodes pictures into a video file through the ffmpeg program: raw frames go
// down a socket into its standard input, so no video library is linked in.
// ffmpeg picks the codec from the file's extension (H.264 for .mp4 and .mkv).
class CVideoEncoder {
  public:
    // The ffmpeg program on the search path; empty when there is none.
    static QString FindProgram();

    // Starts ffmpeg writing `path` at `frameRate` frames per second, a whole
    // number or a fraction such as "20/3". Every frame must be of `size`.
    // Raises std::runtime_error naming the file when ffmpeg cannot start.
    CVideoEncoder(const QString& path, QSize size, const QString& frameRate);
    // An encoder that was not finished is stopped, and its file is left
    // as ffmpeg left it.
    ~CVideoEncoder();
    CVideoEncoder(const CVideoEncoder&) = delete;
    CVideoEncoder& operator=(const CVideoEncoder&) = delete;

    void AddFrame(const QImage& frame);
    // Ends the stream and waits for ffmpeg to complete the file; raises
    // std::runtime_error with ffmpeg's own message when it failed.
    void Finish();

    QSize FrameSize() const { return m_size; }
    int FrameCount() const { return m_frames; }

  private:
    [[noreturn]] void Fail(const QString& what);
    QString FfmpegMessage() const;
    int Wait();

    QString m_path;
    QSize m_size;
    int m_frames = 0;
    int m_input = -1;     // our end of ffmpeg's standard input
    int m_errorFile = -1; // what ffmpeg says, for the message on failure
    pid_t m_pid = -1;
};

} // namespace velmora
