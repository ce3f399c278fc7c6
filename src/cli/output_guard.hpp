#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velmora {

// The files that a run reads and writes, so that no output of the same run
// can replace one of its inputs (a dump over the world's road graph would
// leave an empty city for the next run) and no two outputs share a file.
class COutputGuard {
  public:
    // Remembers the file at `path`, if there is one, as an input.
    void AddInput(const std::filesystem::path& path);
    // Raises a FileError naming `output` if it is one of the inputs, under
    // whatever name or link it is reached.
    void Check(const std::filesystem::path& output, const std::string& option) const;
    // Check, and remembers `output` as written by `option`; raises a FileError
    // if an output remembered before is the same file. `mayReplace` is an
    // input that this output replaces on purpose (a run saved over the
    // snapshot that it continues).
    void AddOutput(const std::filesystem::path& output, const std::string& option,
                   const std::filesystem::path& mayReplace = {});

  private:
    struct File {
        bool exists;
        dev_t device;
        ino_t inode;
        std::filesystem::path where; // absolute, with the links of its folders resolved
        std::string name;
        std::string option; // the output's option; empty for an input
    };
    static File Identify(const std::filesystem::path& path);
    static bool Same(const File& a, const File& b);

    std::vector<File> m_inputs;
    std::vector<File> m_outputs;
};

} // namespace velmora
