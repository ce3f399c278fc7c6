/*
 * Opens a path without blocking, accepts it only if the open descriptor is a regular file, and
 * then reads from it in sequence. The descriptor belongs to the object from a successful
 * constructor to the destructor. Each system call that fails there becomes a FileError with the
 * system's reason.
 */
#include "load/input_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "load/file_error.hpp"

namespace velmora {

namespace {

// What a path that is not a regular file stands for, in a user's words.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a regular file";
}

} // namespace

const char* SpecialFileKind(const std::filesystem::path& path) {
    struct stat status {};
    // A path that stat cannot reach also gives nullptr, so that result does not prove that a file
    // exists.
    if (::stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode)) {
        return nullptr;
    }
    return KindOf(status.st_mode);
}

CInputFile::CInputFile(const std::filesystem::path& path, const std::string& fileName)
    : m_name(fileName) {
    // O_NONBLOCK: opening a named pipe would otherwise wait for a writer.
    m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_fd < 0) {
        throw FileError(m_name, 0, std::string("cannot open: ") + std::strerror(errno));
    }
    struct stat status {};
    // Asking the descriptor, not the path, checks the very file that was opened, even if the path
    // has been replaced since.
    if (::fstat(m_fd, &status) != 0) {
        // close may change errno, so it is saved first. The destructor does not run when a
        // constructor throws, hence the close by hand.
        const int error = errno;
        ::close(m_fd);
        throw FileError(m_name, 0, std::string("cannot open: ") + std::strerror(error));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(m_fd);
        throw FileError(m_name, 0, std::string("cannot open: it is ") + KindOf(status.st_mode));
    }
    m_size = static_cast<uint64_t>(status.st_size);
}

CInputFile::~CInputFile() {
    ::close(m_fd);
}

void CInputFile::ReadInto(std::string& bytes, std::size_t count) {
    const std::size_t start = bytes.size();
    // Room for the full count is made first and cut back at the end: with 10 bytes held, a count
    // of 100 and 30 left in the file, the size goes 10, 110, 40.
    bytes.resize(start + count);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(m_fd, bytes.data() + start + done, count - done);
        // A signal interrupted the read before any byte arrived, so it is tried again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throw FileError(m_name, 0, std::string("cannot read: ") + std::strerror(errno));
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(start + done);
}

} // namespace velmora
