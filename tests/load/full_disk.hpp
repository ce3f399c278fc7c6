#pragma once

#include <filesystem>

#include "test_world.hpp"

namespace velmora {

// A small file system of its own (tmpfs) mounted for a test, to be filled
// until only a few KiB are free: writes into it then really fail with "No
// space left on device", part way through. Mounting needs root (or the right
// to mount); where it is not allowed, Mounted() is false and the test skips.
class CFullDisk {
  public:
    CFullDisk();
    ~CFullDisk();
    CFullDisk(const CFullDisk&) = delete;
    CFullDisk& operator=(const CFullDisk&) = delete;

    bool Mounted() const { return m_mounted; }
    const std::filesystem::path& Path() const { return m_dir.Path(); }
    // Fills what is free with a file of its own but `leaveFree` bytes.
    void Fill(std::size_t leaveFree);

  private:
    TempDir m_dir;
    bool m_mounted = false;
};

} // namespace velmora
