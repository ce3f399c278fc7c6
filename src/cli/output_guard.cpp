/*
 * Tells whether two paths lead to the same file, and uses that to refuse an output that would
 * replace an input or another output. Inputs must be added before the outputs they are to be
 * protected from, since each output is compared only with what is already remembered.
 */
#include "output_guard.hpp"

#include <sys/stat.h>

#include "load/file_error.hpp"
#include "load/printable_text.hpp"

namespace velmora {

// stat follows links, so a link gets the device and inode of its target. If the path cannot be
// resolved, `where` is left empty, which Same never takes for a match.
COutputGuard::File COutputGuard::Identify(const std::filesystem::path& path) {
    File file{};
    struct stat status {};
    file.exists = ::stat(path.c_str(), &status) == 0;
    file.device = status.st_dev;
    file.inode = status.st_ino;
    std::error_code error;
    file.where = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    file.name = path.string();
    return file;
}

// One file: the same inode where both exist, or, for an output yet to be
// made, the same place.
bool COutputGuard::Same(const File& a, const File& b) {
    if (a.exists && b.exists) {
        return a.device == b.device && a.inode == b.inode;
    }
    return !a.where.empty() && a.where == b.where;
}

void COutputGuard::AddInput(const std::filesystem::path& path) {
    File file = Identify(path);
    // A missing input has nothing to overwrite and is not remembered.
    if (file.exists) {
        m_inputs.push_back(std::move(file));
    }
}

void COutputGuard::Check(const std::filesystem::path& output, const std::string& option) const {
    const File written = Identify(output);
    if (!written.exists) {
        return;
    }
    for (const File& input : m_inputs) {
        if (Same(input, written)) {
            const std::string same =
                input.name == written.name ? "" : " (" + QuotedText(input.name) + ")";
            throw FileError(output.string(), 0,
                            "is an input of this run" + same + "; " + option +
                                " does not write over it");
        }
    }
}

void COutputGuard::AddOutput(const std::filesystem::path& output, const std::string& option,
                             const std::filesystem::path& mayReplace) {
    File written = Identify(output);
    // The exception lifts only the comparison with inputs; the output must still differ from every
    // other output.
    if (mayReplace.empty() || !Same(Identify(mayReplace), written)) {
        Check(output, option);
    }
    for (const File& other : m_outputs) {
        if (Same(other, written)) {
            throw FileError(output.string(), 0,
                            other.option + " writes this file too; " + option +
                                " needs a file of its own");
        }
    }
    // Remembered only after both checks, so a refused output leaves the list as it was.
    written.option = option;
    m_outputs.push_back(std::move(written));
}

} // namespace velmora
