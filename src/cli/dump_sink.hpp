#pragma once

#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>

namespace velmora {
class CWorld;
} // namespace velmora

namespace velmora::cli {

// Where the dump lines go: standard output for "-", a file, or nowhere for an
// empty name. Write failures surface in Close, as a LoadError naming the file.
class CDumpSink {
  public:
    CDumpSink(const std::string& fileName, std::ostream& out);

    void Write(const CWorld& world, int64_t step);
    void Close();

  private:
    std::string m_name;
    std::ofstream m_file;
    std::ostream* m_stream = nullptr;
    std::string m_line; // reused, so a long run does not allocate per line
};

} // namespace velmora::cli
