#include "render/video_encoder.hpp"

#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "load/input_file.hpp"
#include "load/printable_text.hpp"

extern char** environ;

namespace velmora {

namespace {

using Clock = std::chrono::steady_clock;

// How often a finishing ffmpeg is looked at.
constexpr std::chrono::milliseconds kWaitPoll{10};

std::runtime_error Error(const QString& path, const QString& what) {
    return std::runtime_error(PrintableText(path.toStdString()) + ": " + what.toStdString());
}

QString SystemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

std::filesystem::path LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// A new hidden file beside `target`, with its extension, which tells ffmpeg
// the format.
std::filesystem::path CreatePartialFile(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const std::string extension = target.extension().string();
    std::string pattern =
        (folder / ("." + target.stem().string() + ".partial-XXXXXX" + extension)).string();
    const int fd = ::mkstemps(pattern.data(), static_cast<int>(extension.size()));
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category());
    }
    // mkstemps keeps the file private; the video is as public as any new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    return pattern;
}

off_t SizeOf(const std::filesystem::path& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 ? status.st_size : -1;
}

QString Seconds(std::chrono::milliseconds span) {
    return QString::number(static_cast<double>(span.count()) / 1000.0);
}

// The argument list of one encoding run. The output is named with the
// "file:" protocol, so no file name can make ffmpeg read another protocol or
// take the name for an option; yuv420p needs even sides, hence the padding.
std::vector<std::string> FfmpegArguments(const QString& program, const std::filesystem::path& path,
                                         QSize size, const QString& frameRate) {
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
            "file:" + path.string()};
}

} // namespace

QString CVideoEncoder::FindProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

CVideoEncoder::CVideoEncoder(const QString& path, QSize size, const QString& frameRate,
                             std::chrono::milliseconds patience)
    : m_path(path), m_size(size), m_patience(patience) {
    const QString program = FindProgram();
    if (program.isEmpty()) {
        throw Error(path, QStringLiteral("cannot record video: the ffmpeg program is not "
                                         "installed (Debian package ffmpeg)"));
    }
    // The finished video replaces what stands at the name: only a file.
    const std::filesystem::path local = LocalPath(path);
    if (const char* kind = SpecialFileKind(local)) {
        throw Error(path, QStringLiteral("cannot record video: it is ") + kind);
    }
    std::error_code ignored;
    m_target = std::filesystem::is_symlink(local, ignored)
                   ? std::filesystem::weakly_canonical(local, ignored)
                   : local;
    if (m_target.empty()) {
        m_target = local;
    }
    try {
        m_partial = CreatePartialFile(m_target);
        Start(program, frameRate);
    } catch (const std::system_error& error) {
        Stop();
        throw Error(path, QStringLiteral("cannot write: ") + SystemError(error.code().value()));
    } catch (...) {
        Stop();
        throw;
    }
}

void CVideoEncoder::Start(const QString& program, const QString& frameRate) {
    // A socket rather than a pipe: a write to an ffmpeg that has quit then
    // fails with EPIPE instead of raising SIGPIPE in this process.
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        throw std::system_error(errno, std::generic_category());
    }
    m_input = ends[0];
    // Frames are sent without blocking, so that an ffmpeg that stops reading
    // is noticed.
    ::fcntl(m_input, F_SETFL, ::fcntl(m_input, F_GETFL) | O_NONBLOCK);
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
    // A group of its own: Ctrl+C in a terminal reaches this program, which
    // decides what becomes of the video, and not ffmpeg behind its back.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<std::string> arguments = FfmpegArguments(program, m_partial, m_size, frameRate);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&m_pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (spawned != 0) {
        m_pid = -1;
        throw Error(m_path, QStringLiteral("cannot start ffmpeg: ") + SystemError(spawned));
    }
}

CVideoEncoder::~CVideoEncoder() {
    Stop();
}

void CVideoEncoder::Stop() {
    if (m_input >= 0) {
        close(m_input);
        m_input = -1;
    }
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
    }
    if (!m_partial.empty()) {
        std::error_code ignored;
        std::filesystem::remove(m_partial, ignored);
        m_partial.clear();
    }
    if (m_errorFile >= 0) {
        close(m_errorFile);
        m_errorFile = -1;
    }
}

void CVideoEncoder::AddFrame(const QImage& frame) {
    const QImage pixels = frame.size() == m_size
                              ? frame.convertToFormat(QImage::Format_RGB32)
                              : frame.scaled(m_size).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        Send(reinterpret_cast<const char*>(pixels.constScanLine(y)),
             static_cast<std::size_t>(pixels.width()) * 4);
    }
    ++m_frames;
    // ffmpeg goes on taking frames after its writes have failed (a full
    // disk); what it says at its log level "error" is always such a failure.
    if (struct stat errors{};
        m_errorFile >= 0 && fstat(m_errorFile, &errors) == 0 && errors.st_size > 0) {
        FailOnceEnded();
    }
}

void CVideoEncoder::Send(const char* bytes, std::size_t count) {
    Clock::time_point deadline = Clock::now() + m_patience;
    while (count > 0) {
        const ssize_t sent = send(m_input, bytes, count, MSG_NOSIGNAL);
        if (sent > 0) {
            bytes += sent;
            count -= static_cast<std::size_t>(sent);
            deadline = Clock::now() + m_patience;
            continue;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitUntilWritable(deadline)) {
                Fail(QStringLiteral("ffmpeg has taken no frame for %1 s; the video was given up")
                         .arg(Seconds(m_patience)));
            }
            continue;
        }
        FailOnceEnded(); // ffmpeg has quit
    }
}

bool CVideoEncoder::WaitUntilWritable(std::chrono::steady_clock::time_point deadline) const {
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd ready{m_input, POLLOUT, 0};
        const int polled = poll(&ready, 1, static_cast<int>(left.count()));
        if (polled > 0) {
            return true; // writable, or ffmpeg has gone: the next send tells
        }
        if (polled < 0 && errno != EINTR) {
            return true;
        }
    }
}

void CVideoEncoder::Finish() {
    const int status = EndInput();
    // ffmpeg may end with status 0 after a write failed ("Error writing
    // trailer"); at its log level "error" it says nothing unless something
    // went wrong.
    if (status != 0 || !FfmpegMessage().isEmpty()) {
        FailWith(status);
    }
    std::error_code error;
    std::filesystem::rename(m_partial, m_target, error);
    if (error) {
        Fail(QStringLiteral("cannot move into place: ") + SystemError(error.value()));
    }
    m_partial.clear();
    Stop();
}

int CVideoEncoder::EndInput() {
    if (m_input >= 0) {
        close(m_input);
        m_input = -1;
    }
    return WaitWhileWriting();
}

void CVideoEncoder::FailOnceEnded() {
    FailWith(EndInput());
}

void CVideoEncoder::FailWith(int status) {
    if (status < 0) {
        Fail(QStringLiteral("ffmpeg has written nothing for %1 s; the video was given up")
                 .arg(Seconds(m_patience)));
    }
    Fail(status > 0 ? QStringLiteral("ffmpeg failed (exit status %1)").arg(status)
                    : QStringLiteral("ffmpeg failed"));
}

int CVideoEncoder::WaitWhileWriting() {
    off_t written = SizeOf(m_partial);
    Clock::time_point deadline = Clock::now() + m_patience;
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(m_pid, &status, WNOHANG);
        if (ended == m_pid) {
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (ended < 0 && errno != EINTR) {
            m_pid = -1;
            return 128; // reaped elsewhere: its status is unknown
        }
        if (const off_t now = SizeOf(m_partial); now != written) {
            written = now;
            deadline = Clock::now() + m_patience;
        } else if (Clock::now() >= deadline) {
            kill(m_pid, SIGKILL);
            while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
            }
            m_pid = -1;
            return -1;
        }
        std::this_thread::sleep_for(kWaitPoll);
    }
}

// What ffmpeg said, on one line, with the hidden file's name as the video's.
QString CVideoEncoder::FfmpegMessage() const {
    if (m_errorFile < 0) {
        return {};
    }
    char text[2048];
    const ssize_t length = pread(m_errorFile, text, sizeof text - 1, 0);
    if (length <= 0) {
        return {};
    }
    QString message = QString::fromLocal8Bit(text, length).trimmed();
    const QString partial = QFile::decodeName(m_partial.c_str());
    message.replace(QStringLiteral("file:") + partial, m_path);
    message.replace(partial, m_path);
    return message.split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QStringLiteral("; "));
}

void CVideoEncoder::Fail(const QString& what) {
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
    }
    const QString message = FfmpegMessage();
    Stop();
    throw Error(m_path, message.isEmpty() ? what : what + QStringLiteral(": ") + message);
}

} // namespace velmora
