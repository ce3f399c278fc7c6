#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "output_stream.hpp"

namespace velmora {
class CWorld;
} // namespace velmora

namespace velmora::cli {

// Where the dump lines go: standard output for "-", a file, or nowhere for an
// empty name. The first write that fails raises an OutputError naming the
// output, so a run never goes on writing into a full disk or a closed pipe.
class CDumpSink {
  public:
    CDumpSink(const std::string& fileName, std::ostream& out);

    void Write(const CWorld& world, int64_t step);
    void Close();

  private:
    std::string m_name;
    std::optional<velmora::COutputFile> m_file;
    std::ostream* m_stream = nullptr;
    std::string m_line; // reused, so a long run does not allocate per line
};

} // namespace velmora::cli
