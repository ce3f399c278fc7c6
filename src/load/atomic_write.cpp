#include "load/atomic_write.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "load/file_error.hpp"
#include "load/input_file.hpp"

namespace velmora {

namespace {

// The new file, removed again unless it was put in place.
class CPartFile {
  public:
    CPartFile(const std::filesystem::path& target, const std::string& name) : m_name(name) {
        static std::atomic<unsigned> counter{0};
        for (int attempt = 0; m_fd < 0; ++attempt) {
            // Hidden, and named for its target, should a killed run leave it.
            m_path = target.parent_path() /
                     ("." + target.filename().string() + "." + std::to_string(::getpid()) + "-" +
                      std::to_string(counter++) + ".part");
            m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd < 0 && (errno != EEXIST || attempt == 100)) {
                Fail("cannot create a file beside it");
            }
        }
    }
    ~CPartFile() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        if (!m_placed) {
            ::unlink(m_path.c_str());
        }
    }
    CPartFile(const CPartFile&) = delete;
    CPartFile& operator=(const CPartFile&) = delete;

    void Write(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                Fail(nullptr);
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    // The permissions of the file it replaces; a new file has the umask's.
    void TakeModeOf(mode_t mode) { (void)::fchmod(m_fd, mode & 07777); }

    // Some file systems report a failed write only on sync or close.
    void Finish() {
        if (::fsync(m_fd) != 0) {
            Fail(nullptr);
        }
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0) {
            Fail(nullptr);
        }
    }

    void PutInPlaceOf(const std::filesystem::path& target) {
        if (::rename(m_path.c_str(), target.c_str()) != 0) {
            Fail("cannot put the new file in its place");
        }
        m_placed = true;
    }

  private:
    [[noreturn]] void Fail(const char* what) const {
        const std::string reason = std::strerror(errno);
        throw FileError(m_name, 0,
                        std::string("cannot be written: ") +
                            (what ? what + std::string(": ") : "") + reason);
    }

    std::string m_name;
    std::filesystem::path m_path;
    int m_fd = -1;
    bool m_placed = false;
};

// Refuses what is no regular file; the status of the file that is replaced,
// if there is one.
bool ReplaceableStatus(const std::filesystem::path& target, const std::string& name,
                       struct stat& status) {
    if (::stat(target.c_str(), &status) != 0) {
        return false;
    }
    if (const char* kind = SpecialFileKind(target)) {
        throw FileError(name, 0, std::string("cannot be replaced: it is ") + kind);
    }
    return true;
}

// The file that a write to `path` means: a link's own file, which the link
// keeps leading to.
std::filesystem::path TargetOf(const std::filesystem::path& path, const std::string& name) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) {
        return path;
    }
    const std::filesystem::path target = std::filesystem::canonical(path, error);
    if (error) {
        throw FileError(name, 0, "cannot be written: it is a link that leads to no file");
    }
    return target;
}

} // namespace

void CheckReplaceable(const std::filesystem::path& path) {
    struct stat status {};
    ReplaceableStatus(TargetOf(path, path.string()), path.string(), status);
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    const std::string name = path.string();
    if (path.filename().empty()) {
        throw FileError(name, 0, "cannot be written: it names a folder, not a file");
    }
    const std::filesystem::path target = TargetOf(path, name);
    struct stat old {};
    const bool replacing = ReplaceableStatus(target, name, old);
    CPartFile part(target, name);
    if (replacing) {
        part.TakeModeOf(old.st_mode);
    }
    part.Write(bytes);
    part.Finish();
    // Once more: something else may have taken the name while it was written.
    ReplaceableStatus(target, name, old);
    part.PutInPlaceOf(target);
    // The rename is done and nothing could be kept any more; syncing the
    // folder only makes it last through a power cut, so a failure is no news.
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        (void)::fsync(directory);
        ::close(directory);
    }
}

} // namespace velmora
