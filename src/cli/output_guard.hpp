#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velmora {

// The files that a run reads, so that no output of the same run can replace
// one of them: a dump over the world's road graph would leave an empty city
// for the next run.
class COutputGuard {
  public:
    // Remembers the file at `path`, if there is one, as an input.
    void AddInput(const std::filesystem::path& path);
    // Raises a FileError naming `output` if it is one of the inputs, under
    // whatever name or link it is reached.
    void Check(const std::filesystem::path& output, const std::string& option) const;

  private:
    struct Input {
        dev_t device;
        ino_t inode;
        std::string name;
    };
    std::vector<Input> m_inputs;
};

} // namespace velmora
