/*
 * Writes through a file descriptor with a fixed buffer and keeps the first error number, which a
 * plain stream would lose. Drain does the writing for both overflow and sync; CheckWritten later
 * turns a failed stream into an OutputError.
 */
#include "output_stream.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "load/file_error.hpp"
#include "load/printable_text.hpp"

namespace velmora {

namespace {

constexpr std::size_t kBufferBytes = 1 << 16;

std::string WriteFailure(const std::string& name, int error) {
    return PrintableText(name) + ": cannot write" +
           (error != 0 ? std::string(": ") + std::strerror(error) : std::string());
}

int OpenForWriting(const std::string& path) {
    // O_TRUNC empties an existing file at once, so a check against the inputs has to come before
    // this.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        throw FileError(path, 0, std::string("cannot open for writing: ") + std::strerror(errno));
    }
    return fd;
}

} // namespace

OutputError::OutputError(const std::string& name, int error)
    : std::runtime_error(WriteFailure(name, error)), m_errno(error) {}

CFdStreamBuf::CFdStreamBuf(int fd) : m_fd(fd), m_buffer(kBufferBytes) {
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
}

bool CFdStreamBuf::Drain() {
    const char* next = pbase();
    // write may take only part: after 40000 of 65536 bytes the loop goes on with the other 25536.
    // A call interrupted by a signal is repeated.
    while (m_error == 0 && next < pptr()) {
        const ssize_t written = ::write(m_fd, next, static_cast<std::size_t>(pptr() - next));
        if (written < 0 && errno != EINTR) {
            m_error = errno;
        } else if (written > 0) {
            next += written;
        }
    }
    // After a failure the unwritten bytes are dropped, and m_error makes later calls fail.
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    return m_error == 0;
}

CFdStreamBuf::int_type CFdStreamBuf::overflow(int_type c) {
    if (!Drain()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int CFdStreamBuf::sync() {
    return Drain() ? 0 : -1;
}

void CheckWritten(const std::ostream& out, const std::string& name) {
    if (out) {
        return;
    }
    const auto* buffer = dynamic_cast<const CFdStreamBuf*>(out.rdbuf());
    throw OutputError(name, buffer != nullptr ? buffer->Error() : 0);
}

COutputFile::COutputFile(const std::string& path)
    : m_path(path), m_fd(OpenForWriting(path)), m_buffer(m_fd), m_stream(&m_buffer) {}

// Does not flush: without Close, bytes still in the buffer are lost.
COutputFile::~COutputFile() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

void COutputFile::Close() {
    m_stream.flush();
    CheckWritten(m_stream, m_path);
    const int fd = m_fd;
    // Cleared before closing, so the destructor cannot close the descriptor again if an error is
    // raised.
    m_fd = -1;
    // Some file systems report a failed write only when the file is closed.
    if (::close(fd) != 0) {
        throw OutputError(m_path, errno);
    }
}

} // namespace velmora
