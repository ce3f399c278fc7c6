#pragma once

#include <filesystem>
#include <functional>

namespace velmora::paint {

// A folder whose files take their place only once all of them are written:
// they go into a temporary folder beside the target, and Commit moves them
// into the target (made if missing). A failure half-way, a full disk say,
// thus leaves the target as it was instead of half old and half new.
class CStagedFolder {
  public:
    explicit CStagedFolder(const std::filesystem::path& target);
    // Removes the temporary folder with whatever was not committed.
    ~CStagedFolder();
    CStagedFolder(const CStagedFolder&) = delete;
    CStagedFolder& operator=(const CStagedFolder&) = delete;

    // Calls `write` with the folder to write the files into. A failure is
    // raised again naming the file by its place in the target, where the
    // user will look for it.
    void Fill(const std::function<void(const std::filesystem::path&)>& write) const;
    void Commit();

  private:
    static void MoveInto(const std::filesystem::path& from, const std::filesystem::path& to);

    std::filesystem::path m_target;
    std::filesystem::path m_staging;
};

} // namespace velmora::paint
