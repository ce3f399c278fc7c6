#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "output_stream.hpp"

namespace velmora::cli {

// Where an output option writes: standard output for "-", a file, or nowhere
// for an empty name. The first write that fails raises an OutputError naming
// the output, so a run never goes on writing into a full disk or a closed pipe.
class COutputTarget {
  public:
    COutputTarget(const std::string& fileName, std::ostream& out);

    bool IsOpen() const { return m_stream != nullptr; }
    void Write(std::string_view text);
    void Close();

  private:
    std::string m_name;
    std::optional<velmora::COutputFile> m_file;
    std::ostream* m_stream = nullptr;
};

} // namespace velmora::cli
