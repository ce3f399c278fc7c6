#include "paint/staged_folder.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace velmora::paint {

namespace {

// "city/" names the folder "city".
std::filesystem::path FolderName(const std::filesystem::path& target) {
    return target.has_filename() ? target : target.parent_path();
}

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& what,
                       const std::error_code& error) {
    throw std::runtime_error(path.string() + ": " + what + ": " + error.message());
}

} // namespace

CStagedFolder::CStagedFolder(const std::filesystem::path& target) : m_target(FolderName(target)) {
    std::filesystem::path parent = m_target.parent_path();
    if (parent.empty()) {
        parent = ".";
    }
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error) {
        Fail(parent, "cannot create", error);
    }
    // Beside the target, so that the files move in without being copied.
    std::string pattern = parent / ("." + m_target.filename().string() + ".partial-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) {
        Fail(pattern, "cannot create", std::error_code(errno, std::generic_category()));
    }
    m_staging = pattern;
    // mkdtemp keeps the folder private; the world is as public as any new folder.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(m_staging.c_str(), 0777 & ~mask);
}

CStagedFolder::~CStagedFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_staging, ignored);
}

void CStagedFolder::Fill(const std::function<void(const std::filesystem::path&)>& write) const {
    try {
        write(m_staging);
    } catch (const std::runtime_error& error) {
        std::string text = error.what();
        const std::string staging = m_staging.string();
        if (text.starts_with(staging)) {
            text.replace(0, staging.size(), m_target.string());
        }
        throw std::runtime_error(text);
    }
}

void CStagedFolder::Commit() {
    std::error_code error;
    if (!std::filesystem::exists(m_target, error)) {
        std::filesystem::rename(m_staging, m_target, error);
        if (error) {
            Fail(m_target, "cannot move into place", error);
        }
        return;
    }
    MoveInto(m_staging, m_target);
}

// An existing folder keeps its other files; each new one replaces its
// namesake in one step, and a new folder merges into its namesake (the
// icon tree's "48x48/apps").
void CStagedFolder::MoveInto(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
        const std::filesystem::path target = to / entry.path().filename();
        if (entry.is_directory() && std::filesystem::is_directory(target, error)) {
            MoveInto(entry.path(), target);
            continue;
        }
        std::filesystem::rename(entry.path(), target, error);
        if (error) {
            Fail(target, "cannot move into place", error);
        }
    }
}

} // namespace velmora::paint
