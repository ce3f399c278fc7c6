#pragma once

#include <streambuf>
#include <string>

#include "load/input_file.hpp"

namespace velmora {

// A regular file read through a std::streambuf a block at a time, so that a
// parser streams through a file of any size without holding it whole. A
// failed read raises the file's FileError out of the parser.
class CInputStreamBuf : public std::streambuf {
  public:
    explicit CInputStreamBuf(CInputFile& file) : m_file(file) {}

  protected:
    int_type underflow() override {
        m_block.clear();
        m_file.ReadInto(m_block, kBlockBytes);
        setg(m_block.data(), m_block.data(), m_block.data() + m_block.size());
        return m_block.empty() ? traits_type::eof() : traits_type::to_int_type(m_block[0]);
    }

  private:
    static constexpr std::size_t kBlockBytes = 1 << 16;

    CInputFile& m_file;
    std::string m_block;
};

} // namespace velmora
