#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "output_target.hpp"

namespace velmora {
class CWorld;
} // namespace velmora

namespace velmora::cli {

// Where the dump lines go: standard output for "-", a file, or nowhere for an
// empty name (see COutputTarget).
class CDumpSink {
  public:
    CDumpSink(const std::string& fileName, std::ostream& out) : m_target(fileName, out) {}

    void Write(const CWorld& world, int64_t step);
    void Close() { m_target.Close(); }

  private:
    COutputTarget m_target;
    std::string m_line; // reused, so a long run does not allocate per line
};

} // namespace velmora::cli
