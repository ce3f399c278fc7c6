#pragma once

#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

namespace velmora {

// A write to an output that failed. It keeps the system's error number, so
// that a reader that went away (a closed pipe) can end the run the way pipes
// end programs, without a message.
class OutputError : public std::runtime_error {
  public:
    OutputError(const std::string& name, int error);

    int Errno() const { return m_errno; }

  private:
    int m_errno;
};

// A buffered stream on a file descriptor that remembers why a write failed;
// after the first failure every later write fails too.
class CFdStreamBuf : public std::streambuf {
  public:
    explicit CFdStreamBuf(int fd);
    CFdStreamBuf(const CFdStreamBuf&) = delete;
    CFdStreamBuf& operator=(const CFdStreamBuf&) = delete;

    // The error number of the first failed write, 0 while all went well.
    int Error() const { return m_error; }

  protected:
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    bool Drain();

    int m_fd;
    int m_error = 0;
    std::vector<char> m_buffer;
};

// Raises an OutputError naming `name` if a write to `out` has failed.
void CheckWritten(const std::ostream& out, const std::string& name);

// A file created or emptied for writing, closed with its errors checked.
class COutputFile {
  public:
    explicit COutputFile(const std::string& path);
    ~COutputFile();
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    std::ostream& Stream() { return m_stream; }
    // Writes what is buffered and closes the file; raises an OutputError.
    void Close();

  private:
    std::string m_path;
    int m_fd;
    CFdStreamBuf m_buffer;
    std::ostream m_stream;
};

} // namespace velmora
