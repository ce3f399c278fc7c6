#include "output_guard.hpp"

#include <sys/stat.h>

#include "load/file_error.hpp"
#include "load/printable_text.hpp"

namespace velmora {

void COutputGuard::AddInput(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        m_inputs.push_back({status.st_dev, status.st_ino, path.string()});
    }
}

void COutputGuard::Check(const std::filesystem::path& output, const std::string& option) const {
    struct stat status {};
    if (::stat(output.c_str(), &status) != 0) {
        return;
    }
    for (const Input& input : m_inputs) {
        if (input.device == status.st_dev && input.inode == status.st_ino) {
            const std::string same =
                input.name == output.string() ? "" : " (" + QuotedText(input.name) + ")";
            throw FileError(output.string(), 0,
                            "is an input of this run" + same + "; " + option +
                                " does not write over it");
        }
    }
}

} // namespace velmora
