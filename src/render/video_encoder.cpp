#include "render/video_encoder.hpp"

#include <QStandardPaths>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace velmora {

namespace {

std::runtime_error Error(const QString& path, const QString& what) {
    return std::runtime_error((path + QStringLiteral(": ") + what).toStdString());
}

// The argument list of one encoding run. The output is named with the
// "file:" protocol, so no file name can make ffmpeg read another protocol or
// take the name for an option; yuv420p needs even sides, hence the padding.
std::vector<std::string> FfmpegArguments(const QString& program, const QString& path, QSize size,
                                         const QString& frameRate) {
    return {program.toStdString(),
            "-hide_banner",
            "-nostdin",
            "-loglevel",
            "error",
            "-y",
            "-f",
            "rawvideo",
            "-pix_fmt",
            "bgra",
            "-video_size",
            std::to_string(size.width()) + "x" + std::to_string(size.height()),
            "-framerate",
            frameRate.toStdString(),
            "-i",
            "pipe:0",
            "-vf",
            "pad=ceil(iw/2)*2:ceil(ih/2)*2",
            "-pix_fmt",
            "yuv420p",
            "file:" + path.toStdString()};
}

} // namespace

QString CVideoEncoder::FindProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

CVideoEncoder::CVideoEncoder(const QString& path, QSize size, const QString& frameRate)
    : m_path(path), m_size(size) {
    const QString program = FindProgram();
    if (program.isEmpty()) {
        throw Error(path, QStringLiteral("cannot record video: the ffmpeg program is not "
                                         "installed (Debian package ffmpeg)"));
    }
    // A socket rather than a pipe: a write to an ffmpeg that has quit then
    // fails with EPIPE instead of raising SIGPIPE in this process.
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        throw Error(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    m_input = ends[0];
    FILE* errors = std::tmpfile();
    m_errorFile = errors != nullptr ? dup(fileno(errors)) : -1;
    if (errors != nullptr) {
        std::fclose(errors);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (m_errorFile >= 0) {
        posix_spawn_file_actions_adddup2(&actions, m_errorFile, STDERR_FILENO);
    }
    std::vector<std::string> arguments = FfmpegArguments(program, path, size, frameRate);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (spawned != 0) {
        close(m_input);
        if (m_errorFile >= 0) {
            close(m_errorFile);
        }
        throw Error(path, QStringLiteral("cannot start ffmpeg: ") +
                              QString::fromLocal8Bit(std::strerror(spawned)));
    }
}

CVideoEncoder::~CVideoEncoder() {
    if (m_input >= 0) {
        close(m_input);
    }
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        Wait();
    }
    if (m_errorFile >= 0) {
        close(m_errorFile);
    }
}

void CVideoEncoder::AddFrame(const QImage& frame) {
    const QImage pixels = frame.size() == m_size
                              ? frame.convertToFormat(QImage::Format_RGB32)
                              : frame.scaled(m_size).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const char* row = reinterpret_cast<const char*>(pixels.constScanLine(y));
        std::size_t left = static_cast<std::size_t>(pixels.width()) * 4;
        while (left > 0) {
            const ssize_t sent = send(m_input, row, left, MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR) {
                continue;
            }
            if (sent <= 0) {
                Fail(QStringLiteral("ffmpeg stopped taking frames"));
            }
            row += sent;
            left -= static_cast<std::size_t>(sent);
        }
    }
    ++m_frames;
}

void CVideoEncoder::Finish() {
    close(m_input);
    m_input = -1;
    if (const int status = Wait(); status != 0) {
        Fail(QStringLiteral("ffmpeg failed (exit status %1)").arg(status));
    }
}

int CVideoEncoder::Wait() {
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

QString CVideoEncoder::FfmpegMessage() const {
    if (m_errorFile < 0) {
        return {};
    }
    char text[2048];
    const ssize_t length = pread(m_errorFile, text, sizeof text - 1, 0);
    return length > 0 ? QString::fromLocal8Bit(text, length).trimmed() : QString();
}

void CVideoEncoder::Fail(const QString& what) {
    if (m_pid > 0) {
        close(m_input);
        m_input = -1;
        Wait();
    }
    const QString message = FfmpegMessage();
    throw Error(m_path, message.isEmpty() ? what : what + QStringLiteral(": ") + message);
}

} // namespace velmora
